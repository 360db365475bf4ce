// A wave at level load: counting, colouring and hiding its enemies, and a preset activation.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/row.hpp"
#include "src/enemies/wave.hpp"

namespace ink::game {
namespace {

// Builds a wave in an engine's active scene without the full game. The members depend on their
// order: the wave object needs the engine, and the wave component needs its object.
struct WaveScene {
  Engine engine;
  std::shared_ptr<Material> shared = std::make_shared<Material>("Enemy");
  GameObject* waveObject = engine.ActiveScene().CreateObject("Wave");
  Wave* wave = waveObject->AddComponent<Wave>();
  std::vector<FollowPlayer*> enemies;

  // The enemies are recorded in order of creation, which lets a test compare them with the wave's
  // own list index by index.
  Row* AddRow(int count) {
    GameObject* row = engine.ActiveScene().CreateObject("Row", waveObject);
    for (int i = 0; i < count; ++i) AddEnemy(row);
    return row->AddComponent<Row>();
  }
  FollowPlayer* AddEnemy(GameObject* parent) {
    GameObject* go = engine.ActiveScene().CreateObject("Enemy", parent);
    auto* skin = go->AddComponent<SkinnedMeshRenderer>();
    // All enemies begin with one common material, so a test can tell whether colouring one of them
    // also changed the common one.
    skin->sharedMaterial = shared;
    auto* enemy = go->AddComponent<FollowPlayer>();
    enemy->skin = skin;
    enemies.push_back(enemy);
    return enemy;
  }
};

// Two rows of two and one enemies plus one directly under the wave make four enemies but only two
// rows.
TEST(WaveInit, CountsColoursAndHidesEveryEnemyBelowTheWave) {
  WaveScene s;
  Row* first = s.AddRow(2);
  Row* second = s.AddRow(1);
  s.AddEnemy(s.waveObject);  // outside every row: counted all the same
  const Color red{1, 0, 0};
  s.wave->Init(red);

  EXPECT_EQ(s.wave->totalEnemies(), 4);
  ASSERT_EQ(s.wave->rows.size(), 2u);
  EXPECT_EQ(s.wave->rows[0].Get(), first);
  EXPECT_EQ(s.wave->rows[1].Get(), second);
  ASSERT_EQ(s.wave->enemies.size(), 4u);
  // The index comparison relies on the wave collecting its enemies in hierarchy order. The enemy
  // outside the rows was added last, so it comes last in both lists. The wave keeps game objects,
  // hence the comparison of addresses of objects and not of components.
  for (size_t i = 0; i < s.enemies.size(); ++i) {
    EXPECT_EQ(s.wave->enemies[i].Get(), &s.enemies[i]->GetGameObject());
    EXPECT_FALSE(s.enemies[i]->GetGameObject().ActiveSelf());
    EXPECT_EQ(s.enemies[i]->wave(), s.wave);
    EXPECT_EQ(s.enemies[i]->skin->material()->MainColor(), red);
  }
  EXPECT_NE(s.shared->MainColor(), red);  // each enemy's own material, not the shared one
  EXPECT_FALSE(first->activated);
}

// The flag is set before Init, which then shows all three enemies, those of the waiting second row
// included. No frame runs here, so whatever is checked happened inside Init itself.
TEST(WaveInit, APresetWaveShowsItsEnemiesAndStartsItsFirstRowAtOnce) {
  WaveScene s;
  Row* first = s.AddRow(2);
  Row* second = s.AddRow(1);
  s.wave->activated = true;
  LogCapture capture(s.engine.GetLog());
  s.engine.GetLog().SetQuiet(true);
  s.wave->Init(Color::White());
  EXPECT_EQ(capture.Count("[info] first wave activated"), 1);
  EXPECT_TRUE(first->activated);
  EXPECT_FALSE(second->activated);
  for (FollowPlayer* enemy : s.enemies) EXPECT_TRUE(enemy->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace ink::game
