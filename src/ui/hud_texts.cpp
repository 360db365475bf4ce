// The heads-up display's texts, switches and cursors.

#include "engine/canvas/graphic.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/number_format.hpp"
#include "engine/tween/canvas_tweens.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

namespace {

// For references to components: switches the object the component sits on. An unassigned reference
// is skipped, so content may leave out an element and the callers need no check of their own.
template <class T>
void SetActive(const Ref<T>& element, bool active) {
  if (element) element->GetGameObject().SetActive(active);
}

// For references to objects themselves. Being no template, this overload wins over the one above
// for a Ref<GameObject>.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

template <class T>
void SetPosition(const Ref<T>& element, glm::vec3 position) {
  if (element) element->GetGameObject().SetPosition(position);
}

}  // namespace

// Level 7 gives "LEVEL 7" in the heading, 7 at the start of the progress bar and 8 at its end.
void UIManager::SetLevel(int level) {
  SetText(levelTxt, FormatNumber(level, "LEVEL {0}"));
  SetText(fromLvlTxt, FormatNumber(level, "{0}"));
  SetText(toLvlTxt, FormatNumber(level + 1, "{0}"));
}

// Uses the same "0000" format as the counter run after a reward, so the text looks alike whether
// it is set at once or counted up.
void UIManager::RefreshCoins(float coins) {
  SetText(coinsTxt, FormatText("{0}", FormatNumber(static_cast<double>(coins), "0000")));
}

void UIManager::UpdatePoints(int point) {
  SetText(pointTxt, FormatNumber(point, "{0}m"));
}

void UIManager::SetCompliment(const std::string& compliment) {
  if (!complimentTxt) return;
  complimentTxt->text = FormatText("{0}", compliment);
  // Both fades take zero seconds: the text appears at once, stays for 1.5 seconds and vanishes.
  NewSequence(GetEngine())
      .Append(DOFade(*complimentTxt, 1.0f, 0.0f))
      .AppendInterval(1.5f)
      .Append(DOFade(*complimentTxt, 0.0f, 0.0f));
}

void UIManager::SetTapTxt(const std::string& msg) {
  SetText(swipeToTxt, msg);
}
void UIManager::SetTutorialTxt(const std::string& msg) {
  SetText(tutorialTxt, msg);
}
void UIManager::SetLevelCompleteTxt(const std::string& msg) {
  SetText(levelCompleteTxt, msg);
}

// The slider glides to the value over 0.3 seconds instead of jumping.
void UIManager::UpdateProgress(float value) {
  if (slider) DOValue(*slider, value, 0.3f);
}

void UIManager::EnableCrossHair(bool enable) {
  SetActive(crossHair, enable);
}
void UIManager::EnablePointMarker(bool enable) {
  SetActive(pointRoot, enable);
}
void UIManager::EnableTapTxt(bool enable) {
  SetActive(swipeToTxt, enable);
}
void UIManager::EnableTutorialTxt(bool enable) {
  SetActive(tutorialTxt, enable);
}
// The hand and the tutorial cursor are switched together, though each has its own position setter.
void UIManager::EnableHandCursor(bool enable) {
  SetActive(handIcon, enable);
  SetActive(tutorialCursor, enable);
}
void UIManager::EnableProgress(bool enable) {
  SetActive(slider, enable);
}
void UIManager::EnableRule(bool enable) {
  SetActive(ruleTxt, enable);
}

// Moved before it is enabled, so it does not appear at its old place first.
void UIManager::ShowCrossHair(glm::vec3 screenPosition) {
  if (crossHair) crossHair->SetPosition(screenPosition);
  EnableCrossHair(true);
}

void UIManager::SetHandPos(glm::vec3 pos) {
  SetPosition(handIcon, pos);
}
void UIManager::SetTutorialCursorPos(glm::vec3 pos) {
  SetPosition(tutorialCursor, pos);
}

void UIManager::AnimateHandCursor() {
  if (!handIcon) return;
  // Loops without end: half a second to scale 1.5 and half a second back, so one full pulse lasts
  // a second.
  DOScale(handIcon->GetGameObject(), glm::vec3(1.5f), 0.5f).SetLoops(-1, LoopType::Yoyo);
}

// Without a level text the result is the origin, which a caller cannot tell from a label that
// really stands there.
glm::vec3 UIManager::LevelBarPosition() const {
  return levelTxt ? levelTxt->GetGameObject().Position() : glm::vec3(0.0f);
}

}  // namespace ink::game
