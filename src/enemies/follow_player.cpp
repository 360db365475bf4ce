#include "src/enemies/follow_player.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "src/enemies/wave.hpp"

namespace ink::game {

void FollowPlayer::VisitFields(FieldVisitor& v) {
  v("skin", skin);
  v("enemyType", enemyType);
  v("points", points, Range{0, 1e6});
}

void FollowPlayer::SetColor(const Color& color) {
  if (!skin) return;
  skin->material()->SetMainColor(color);
}

void FollowPlayer::SetWave(Wave* wave) {
  wave_ = wave;
}

void FollowPlayer::PopBaloon(int hitId) {
  hitId_ = hitId;
}

}  // namespace ink::game
