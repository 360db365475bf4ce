#include "engine/animation/local_to_model.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include "engine/math/math.hpp"
#include "pose_fixture.hpp"

namespace ink {
namespace {

glm::vec3 Origin(const glm::mat4& m) {
  return glm::vec3(m[3]);
}

TEST(LocalToModel, ChildrenFollowTheirParents) {
  const Skeleton s = test::ThreeBoneChain();
  std::vector<BoneTransform> local = s.bindPose;
  std::vector<glm::mat4> model(3);
  LocalToModel(s, local, model);
  EXPECT_TRUE(Approximately(Origin(model[2]), {1, 1, 0}));

  // Turning the upper bone a quarter about z swings the lower one from +x to +y.
  local[1].rotation = test::AboutZ(90);
  local[0].translation = {0, 0, 5};
  local[0].scale = glm::vec3(2);
  LocalToModel(s, local, model);
  EXPECT_TRUE(Approximately(Origin(model[1]), {0, 2, 5}));
  EXPECT_TRUE(Approximately(Origin(model[2]), {0, 4, 5}));

  const glm::mat4 root = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
  LocalToModel(s, local, model, root);
  EXPECT_TRUE(Approximately(Origin(model[2]), {10, 4, 5}));
}

TEST(SkinningPalette, BindPoseIsIdentityAndMovesFollowTheBone) {
  const Skeleton s = test::ThreeBoneChain();
  std::vector<glm::mat4> bind(3);
  LocalToModel(s, s.bindPose, bind);
  // The skin lists only two of the bones, in its own order.
  const int joints[] = {2, 1};
  const glm::mat4 inverseBind[] = {glm::inverse(bind[2]), glm::inverse(bind[1])};
  std::vector<glm::mat4> palette(2);
  SkinningPalette(bind, joints, inverseBind, palette);
  for (const glm::mat4& m : palette)
    for (int c = 0; c < 4; ++c)
      EXPECT_TRUE(Approximately(glm::vec3(m[c]), glm::vec3(glm::mat4(1.0f)[c])));

  std::vector<BoneTransform> local = s.bindPose;
  local[1].rotation = test::AboutZ(90);
  std::vector<glm::mat4> model(3);
  LocalToModel(s, local, model);
  SkinningPalette(model, joints, inverseBind, palette);
  // A vertex at the tip of the lower bone (bind (2,1,0)) swings up with the arm.
  EXPECT_TRUE(Approximately(glm::vec3(palette[0] * glm::vec4(2, 1, 0, 1)), {0, 3, 0}));
}

TEST(CheckSkeleton, ParentsMustComeFirst) {
  Skeleton s = test::ThreeBoneChain();
  EXPECT_EQ(CheckSkeleton(s), "");
  s.parents = {kNoBone, 2, 0};
  EXPECT_NE(CheckSkeleton(s).find("upper"), std::string::npos);
  s = test::ThreeBoneChain();
  s.names.pop_back();
  EXPECT_NE(CheckSkeleton(s), "");
}

}  // namespace
}  // namespace ink
