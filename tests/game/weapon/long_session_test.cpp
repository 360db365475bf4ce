// A long session of drawing on the game's own content: weapon after weapon is drawn, and the
// scene does not grow with them (only the latest finished weapon is kept).

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/input/script.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/weapon/weapon.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::test {

using namespace ink::game;
namespace {

constexpr int kStrokeEvery = 100;  // frames from one stroke's press to the next
constexpr int kStrokeFrames = 40;

// A menu tap, then `strokes` strokes across the drawing band, each long enough for a weapon.
std::shared_ptr<ScriptedPointer> RepeatedDrawing(int strokes) {
  auto script = std::make_shared<ScriptedPointer>();
  script->Add(30, PointerEvent::Type::Press, {270, 300});
  script->Add(32, PointerEvent::Type::Release, {270, 300});
  for (int s = 0; s < strokes; ++s) {
    const long long start = 90 + static_cast<long long>(s) * kStrokeEvery;
    script->Add(start, PointerEvent::Type::Press, {150, 760});
    for (int i = 1; i < kStrokeFrames; ++i)
      script->Add(start + i, PointerEvent::Type::Move,
                  {150.0f + 6.0f * static_cast<float>(i), 760.0f - static_cast<float>(i % 7)});
    script->Add(start + kStrokeFrames, PointerEvent::Type::Release, {390, 760});
  }
  return script;
}

size_t CountObjects(const GameObject& object) {
  size_t n = 1;
  for (int i = 0; i < object.ChildCount(); ++i) n += CountObjects(*object.GetChild(i));
  return n;
}

size_t CountObjects(const Scene& scene) {
  size_t n = 0;
  for (const auto& root : scene.Roots()) n += CountObjects(*root);
  return n;
}

TEST(LongSession, RepeatedDrawingKeepsTheSceneFromGrowing) {
  constexpr int kStrokes = 12;
  GameRun run;
  run.engine.GetInput().AddSource(RepeatedDrawing(kStrokes));
  run.engine.LoadSceneNow("Main");
  auto* builder = run.engine.ActiveScene().FindObjectOfType<WeaponBuilder>();
  ASSERT_NE(builder, nullptr);
  // The character stays at the start: no wave or goal ends the drawing in this long session.
  GameManager::PlayerControl()->GetComponent<NavMeshAgent>()->SetEnabled(false);
  int ready = 0;
  builder->onWeaponReadyEvent.AddListener([&](GameObject*) { ++ready; });

  // After the third weapon the scene holds everything one weapon brings; later weapons replace it.
  run.engine.RunFrames(90 + 3 * kStrokeEvery);
  ASSERT_EQ(ready, 3);
  const size_t settled = CountObjects(run.engine.ActiveScene());
  std::vector<size_t> counts;
  for (int s = 3; s < kStrokes; ++s) {
    run.engine.RunFrames(kStrokeEvery);
    counts.push_back(CountObjects(run.engine.ActiveScene()));
  }
  EXPECT_EQ(ready, kStrokes);
  for (size_t i = 0; i < counts.size(); ++i)
    EXPECT_LE(counts[i], settled) << "after weapon " << i + 4;
  EXPECT_EQ(run.engine.ActiveScene().FindObjectsOfType<Weapon>().size(), 1u);
}

}  // namespace
}  // namespace ink::test
