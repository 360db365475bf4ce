// Skinned meshes drawn by Mesa's software GL through the headless device: the bar bends where
// its posed bones put it, culling follows the posed bounds, bones past the palette are held, and
// the skinned program fits what every GL ES 3.0 device offers. The bent bar is also written to
// the build folder (render_skinned_bar.png) for a look by eye.
#include "engine/core/log.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/render/gl/shader_program.hpp"
#include "headless_graphics.hpp"
#include "skinned_bar.hpp"

namespace ink::testing {
namespace {

class SkinnedFrameTest : public HeadlessGraphics {
 protected:
  static std::shared_ptr<Material> Flat(Color color) {
    auto material = std::make_shared<Material>("Flat");
    material->shader = MaterialShader::Unlit;
    material->SetColor("_Color", color);
    return material;
  }
  glm::vec4 PixelAt(const Camera& camera, const Image& frame, glm::vec3 world) {
    const glm::vec3 p = camera.WorldToScreenPoint(world);
    return frame.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

TEST_F(SkinnedFrameTest, BentBarIsDrawnWhereThePosedBoneLiesNotWhereTheBindPoseHadIt) {
  const Camera* camera = AddCamera({0, 1, -5}, Color::Black());
  SkinnedBar bar = AddSkinnedBar(*scene, Flat(Color::Red()));
  // Probes well inside the bar, clear of its edges.
  const glm::vec3 lowerPart{0, 0.4f, 0};
  const glm::vec3 restTop{0, 1.75f, 0};
  const glm::vec3 bentTop{-0.75f, 1, 0};

  engine.Frame();
  Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, lowerPart), Color::Red()));
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, restTop), Color::Red())) << "rest pose: upright";
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, bentTop), Color::Black()));

  bar.upper->SetLocalEulerAngles({0, 0, 90});
  engine.Frame();
  frame = graphics().ReadFrame();
  EXPECT_TRUE(frame.WritePng(std::string(INKFORGE_BINARY_DIR) + "/render_skinned_bar.png"));
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, lowerPart), Color::Red())) << "the lower bone";
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, bentTop), Color::Red())) << "the bent part";
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, restTop), Color::Black())) << "no bind pose";
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, {0.75f, 1, 0}), Color::Black()))
      << "bent towards -x, not mirrored";
}

TEST_F(SkinnedFrameTest, SkinnedAndRigidMeshesShareAFrameAndKeepTheirOwnColours) {
  const Camera* camera = AddCamera({0, 1, -5}, Color::Black());
  AddCube({1.2f, 0.5f, 0}, Color(0, 1, 0, 1));
  SkinnedBar bar = AddSkinnedBar(*scene, Flat(Color::Red()));
  SkinnedBar other = AddSkinnedBar(*scene, Flat(Color(0, 0, 1, 1)), {-0.9f, 0, 0});
  bar.upper->SetLocalEulerAngles({0, 0, -45});
  other.upper->SetLocalEulerAngles({0, 0, 45});
  engine.Frame();
  const Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, {1.2f, 0.5f, 0}), Color(0, 1, 0, 1)));
  // Each bar follows its own palette: the tips lean opposite ways.
  const float lean = 0.7f * 0.7071f;
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, {lean, 1 + lean, 0}), Color::Red()));
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, {-0.9f - lean, 1 + lean, 0}), Color(0, 0, 1, 1)));
  EXPECT_EQ(graphics().LastFrameStats().drawCalls, 3);
}

TEST_F(SkinnedFrameTest, CullingUsesThePosedBoundsNotTheRenderersPlace) {
  const Camera* camera = AddCamera({10, 1, -5}, Color::Black());
  SkinnedBar bar = AddSkinnedBar(*scene, Flat(Color::Red()));
  // The skeleton walks into view; the renderer's own object stays out of it.
  bar.lower->SetPosition({10, 0, 0});
  engine.Frame();
  EXPECT_TRUE(ColorNear(PixelAt(*camera, graphics().ReadFrame(), {10, 0.5f, 0}), Color::Red()));
  EXPECT_EQ(graphics().LastFrameStats().drawCalls, 1);
  bar.lower->SetPosition({0, 0, 0});
  engine.Frame();
  EXPECT_EQ(graphics().LastFrameStats().drawCalls, 0) << "out of view with its bones";
}

TEST_F(SkinnedFrameTest, VerticesOfBonesPastThePaletteKeepTheirRestPose) {
  const Camera* camera = AddCamera({0, 1, -5}, Color::Black());
  SkinnedBar bar = AddSkinnedBar(*scene, Flat(Color::Red()));
  bar.renderer->mesh = MakeBarMesh(static_cast<uint16_t>(kMaxSkinBones));
  std::vector<Ref<GameObject>> bones(kMaxSkinBones + 1, Ref<GameObject>(bar.lower));
  bones[kMaxSkinBones] = bar.upper;
  LogCapture log;
  log::SetQuiet(true);
  bar.renderer->SetBones(bones);
  bar.renderer->BindToCurrentPose();
  bar.upper->SetLocalEulerAngles({0, 0, 90});
  engine.Frame();
  log::SetQuiet(false);
  EXPECT_TRUE(log.Contains("'Bar'"));
  const Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, {0, 1.75f, 0}), Color::Red()));
  EXPECT_TRUE(ColorNear(PixelAt(*camera, frame, {-0.75f, 1, 0}), Color::Black()));
}

TEST_F(SkinnedFrameTest, BonePaletteFitsTheSmallestGlEs3Device) {
  // GL ES 3.0 guarantees 256 vertex uniform vectors, 12 vertex uniform blocks and 16 KiB per
  // block; Mesa offers far more, so only these numbers show whether a phone would link it.
  constexpr int kMinVertexUniformVectors = 256;
  constexpr int kMinVertexUniformBlocks = 12;
  constexpr int kMinUniformBlockBytes = 16384;
  std::string error;
  gl::ShaderProgram rigid, skinned;
  ASSERT_TRUE(rigid.BuildEmbedded("lit.vert", "lit.frag", error)) << error;
  ASSERT_TRUE(skinned.BuildEmbedded("lit.vert", "lit.frag", error, {gl::kSkinnedDefine})) << error;
  const auto footprint = skinned.Footprint();
  EXPECT_LE(footprint.defaultVectors, kMinVertexUniformVectors);
  EXPECT_EQ(footprint.defaultVectors, rigid.Footprint().defaultVectors)
      << "the palette takes none of the plain uniform vectors";
  ASSERT_EQ(footprint.blockBytes.size(), 1u);
  EXPECT_LE(static_cast<int>(footprint.blockBytes.size()), kMinVertexUniformBlocks);
  EXPECT_LE(footprint.blockBytes[0], kMinUniformBlockBytes);
  EXPECT_EQ(footprint.blockBytes[0], static_cast<int>(kMaxSkinBones * 3 * sizeof(glm::vec4)))
      << "the shader's palette holds exactly the bones the engine sends";
  EXPECT_TRUE(rigid.Footprint().blockBytes.empty()) << "rigid meshes carry no palette";
}

}  // namespace
}  // namespace ink::testing
