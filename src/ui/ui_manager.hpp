#pragma once
// The user interface of the game scene: the four screens (at most one shown, switched on
// request), the heads-up display (level bar, coin counter, counters that run between numbers,
// compliments, hints, cursors, the distance marker), the reward coin burst, and tests of whether
// the pointer is over an element on the layer "UI".

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class Engine;
class Graphic;
class Material;
class RectTransform;
class Slider;
class Text;
class UIImage;
}  // namespace ink

namespace ink::game {

class BaseScreen;
class DefaultObjectPool;

class UIManager : public Component {
 public:
  enum class Screen {
    MENU_PANEL = 0,
    GAME_PLAY_PANEL = 1,
    LEVEL_COMPLETE_PANEL = 2,
    LEVEL_FAILED_PANEL = 3
  };
  INK_NESTED_ENUM_NAMES(Screen, "MENU_PANEL", "GAME_PLAY_PANEL", "LEVEL_COMPLETE_PANEL",
                        "LEVEL_FAILED_PANEL")

  std::vector<Ref<BaseScreen>> screens;  // filled by Init
  Ref<Slider> slider;
  Ref<Text> levelTxt;
  Ref<Text> coinsTxt;
  Ref<RectTransform> cashTarget;  // where reward labels fly to
  Ref<RectTransform> tweenContainer;
  Ref<Text> complimentTxt;
  Ref<Text> ruleTxt;
  Ref<UIImage> handIcon;
  Ref<UIImage> tutorialCursor;
  std::shared_ptr<Material> trailMat;
  Ref<Text> swipeToTxt;
  Ref<Text> tutorialTxt;
  Ref<Text> levelCompleteTxt;
  Ref<RectTransform> canvas;
  Ref<GameObject> crossHair;
  Ref<GameObject> pointRoot;  // the distance marker
  Ref<Text> pointTxt;
  Ref<DefaultObjectPool> plusOnePool;  // reward labels
  float panelHeightOriginal = 0.0f;
  Ref<Text> fromLvlTxt;
  Ref<Text> toLvlTxt;
  RoutineHandle cor;  // the counter RunningNumber started last

  void VisitFields(FieldVisitor& v) override;

  // Collects the panels active below this object, in hierarchy order, and hides them.
  void Init();
  // Hides the shown panels at once and fades in the first one for `screen`.
  void SwitchScreen(Screen screen);
  // The first collected panel for `screen`, or nullptr.
  BaseScreen* FindByScreen(Screen screen) const;

  // "LEVEL n" and the two ends of the level bar, n and n + 1.
  void SetLevel(int level);
  // The coin counter, at least four digits ("0007").
  void RefreshCoins(float coins);
  // The distance marker, "{n}m".
  void UpdatePoints(int point);
  // Shows the text for 1.5 s. Calls do not cancel each other: each hides the text at its time.
  void SetCompliment(const std::string& compliment);
  void SetTapTxt(const std::string& msg);
  void SetTutorialTxt(const std::string& msg);
  void SetLevelCompleteTxt(const std::string& msg);
  // Glides the progress slider to `value` over 0.3 s.
  void UpdateProgress(float value);

  // Counts `text` from `score` to `target` over `duration` seconds, one whole number per frame,
  // ending on `pattern` with the formatted target. Replaces a counter that is still running.
  // `hapticOn` is accepted for callers that pass it; the counter does not vibrate.
  void RunningNumber(float score, float target, float duration, Text* text,
                     const std::string& format, const std::string& pattern, bool hapticOn);
  // The counters. Floats start from the score's whole part and show the whole number at or below
  // the running value; integers show the whole number at or above it.
  static Routine RunTo(Engine& engine, float score, float target, float duration, Ref<Text> text,
                       std::string format, std::string pattern, bool hapticOn);
  static Routine RunTo(Engine& engine, int score, int target, float duration, Ref<Text> text,
                       std::string format, std::string pattern);

  // Each shows or hides the object of its element.
  void EnableCrossHair(bool enable);
  void EnablePointMarker(bool enable);
  void EnableTapTxt(bool enable);
  void EnableTutorialTxt(bool enable);
  void EnableHandCursor(bool enable);  // the hand and the tutorial cursor
  void EnableProgress(bool enable);
  void EnableRule(bool enable);

  // Positions are in screen pixels, as the canvas places its elements.
  void ShowCrossHair(glm::vec3 screenPosition);
  void SetHandPos(glm::vec3 pos);
  void SetTutorialCursorPos(glm::vec3 pos);
  // Pulses the hand: scale 1.5 and back every 0.5 s, for ever. Each call adds one more pulse.
  void AnimateHandCursor();
  glm::vec3 LevelBarPosition() const;

  // Awards coins with a label that rises over `player` and flies to the coin counter; on arrival
  // coinsBefore + rewardCoins go to the progress record, it is saved, and the counter runs up.
  Routine PlayPlusOneAnimation(GameObject* player, float rewardCoins, float coinsBefore);
  // The burst for the player character, for content: buttons and animation events.
  void PlayReward(float rewardCoins);

  // Pointer tests against the canvases of the engine's active scene, at the primary pointer.
  // True when an element on the layer "UI" is under the pointer.
  static bool IsPointerOverUIElement(Engine& engine);
  // True when one of these ray-cast results (topmost first) is on the layer "UI".
  static bool IsPointerOverUIElement(const std::vector<Graphic*>& results);
  // The object of the topmost element on the layer "UI" under the pointer, or nullptr.
  static GameObject* GetObjectOverUIElement(Engine& engine);
};

}  // namespace ink::game
