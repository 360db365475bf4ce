// Real frames drawn by Mesa's software GL through the headless device, read back from the frame
// buffer.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/render/line_renderer.hpp"
#include "headless_graphics.hpp"
#include "support/temp_folder.hpp"

namespace ink::testing {
namespace {

using FrameTest = HeadlessGraphics;

TEST_F(FrameTest, RedCubeFillsTheCentreAndTheCornersKeepTheClearColour) {
  AddCamera({0, 0, -5}, {0, 0, 1, 1});
  AddCube({0, 0, 0}, Color::Red());
  engine.Frame();
  const Image frame = graphics().ReadFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  // The camera looks along +z from 5 units away, so the cube at the origin covers the middle.
  // Clear colour and cube differ, so a wrong pixel shows which of the two failed to land there.
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2, kHeight / 2), Color::Red()));
  for (auto [x, y] :
       {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_TRUE(ColorNear(frame.Pixel(x, y), {0, 0, 1, 1})) << "corner " << x << ", " << y;
}

TEST_F(FrameTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
  AddCamera({0, 0, -5}, Color::Black());
  GameObject* parent = scene->CreateObject("Holder");
  GameObject* cube = AddCube({0, 0, 0}, Color::Red());
  // The cube becomes a child so that the last case can hide it through its parent while its own
  // flag stays on.
  cube->SetParent(parent);
  auto* renderer = cube->GetComponent<MeshRenderer>();
  struct Case {
    const char* what;
    bool rendererEnabled, cubeActive, parentActive, drawn;
  };
  for (const Case& c :
       {Case{"all on", true, true, true, true}, Case{"renderer disabled", false, true, true, false},
        Case{"object inactive", true, false, true, false},
        Case{"parent inactive", true, true, false, false}}) {
    // Each case sets the three switches, so nothing carries over from the case before.
    renderer->SetEnabled(c.rendererEnabled);
    cube->SetActive(c.cubeActive);
    parent->SetActive(c.parentActive);
    engine.Frame();
    EXPECT_TRUE(ColorNear(graphics().ReadFrame().Pixel(kWidth / 2, kHeight / 2),
                          c.drawn ? Color::Red() : Color::Black()))
        << c.what;
  }
}

TEST_F(FrameTest, MeshesOutsideTheViewAreNotSubmitted) {
  AddCamera({0, 0, -5}, Color::Black());
  GameObject* cube = AddCube({0, 0, 0}, Color::Red());
  struct Case {
    glm::vec3 position;
    int drawCalls;
  };
  // The view is about 3.2 units wide at the cube's depth; an edge overlap still counts.
  for (const Case& c : {Case{{0, 0, 0}, 1}, Case{{0, 0, -10}, 0}, Case{{-12, 0, 0}, 0},
                        Case{{0, 20, 5}, 0}, Case{{1.8f, 0, 0}, 1}, Case{{0, 0, 2000}, 0}}) {
    cube->SetPosition(c.position);
    engine.Frame();
    EXPECT_EQ(graphics().LastFrameStats().drawCalls, c.drawCalls)
        << c.position.x << " " << c.position.y << " " << c.position.z;
  }
}

TEST_F(FrameTest, CopiesOfOneMeshAndMaterialShareOneDrawCall) {
  AddCamera({0, 0, -8}, Color::Black());
  std::vector<GameObject*> cubes;
  for (int i = 0; i < 6; ++i)
    cubes.push_back(AddCube({i * 0.4f - 1.0f, i * 0.5f - 1.2f, 0}, Color::Red()));
  auto shared = cubes[0]->GetComponent<MeshRenderer>()->sharedMaterial;
  // Sharing a draw call takes the same material object, not merely an equal colour, so the first
  // cube's is handed to the rest.
  for (GameObject* cube : cubes) cube->GetComponent<MeshRenderer>()->sharedMaterial = shared;
  engine.Frame();
  EXPECT_EQ(graphics().LastFrameStats().drawCalls, 1);
  // Each copy still stands in its own place.
  Camera* camera = scene->FindObjectOfType<Camera>();
  for (GameObject* cube : cubes) {
    // Screen points count from the top left with y down, as frame pixels do, so they can index the
    // frame once cut to whole numbers.
    const glm::vec3 p = camera->WorldToScreenPoint(cube->Position());
    EXPECT_TRUE(ColorNear(graphics().ReadFrame().Pixel(int(p.x), int(p.y)), Color::Red()));
  }
  // Asking for its own material takes this cube out of the shared group: five red copies in one
  // call and one green cube in another make 2.
  cubes[2]->GetComponent<MeshRenderer>()->material()->SetColor("_Color", {0, 1, 0, 1});
  engine.Frame();
  EXPECT_EQ(graphics().LastFrameStats().drawCalls, 2);
}

TEST_F(FrameTest, WorldRightIsScreenRight) {
  // Content is laid out with +x to the right of a camera looking along +z.
  AddCamera({0, 0, -5}, Color::Black());
  AddCube({1.0f, 0, 0}, Color::Red());
  engine.Frame();
  const Image frame = graphics().ReadFrame();
  // With about 1.6 units to each side, three quarters across is near x = 0.8, within the cube at
  // 1. A mirrored picture would fail both checks.
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth * 3 / 4, kHeight / 2), Color::Red()));
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 4, kHeight / 2), Color::Black()));
}

TEST_F(FrameTest, CameraDrawsOnlyTheLayersOfItsCullingMask) {
  engine.Layers().SetName(9, "Weapon");
  Camera* camera = AddCamera({0, 0, -5}, Color::Black());
  AddCube({-0.8f, 0, 0}, Color::Red(), 0);
  AddCube({0.8f, 0, 0}, {0, 1, 0, 1}, 9);
  struct Case {
    LayerMask mask;
    bool left, right;
  };
  // The empty mask still leaves a cleared frame, so both samples are black instead of keeping the
  // colours of the case before.
  for (const Case& c : {Case{LayerMask::All(), true, true}, Case{LayerMask::Of(0), true, false},
                        Case{LayerMask::Of(9), false, true}, Case{LayerMask{0}, false, false}}) {
    camera->cullingMask = c.mask;
    engine.Frame();
    const Image frame = graphics().ReadFrame();
    const glm::vec4 left = frame.Pixel(kWidth / 2 - 12, kHeight / 2);
    const glm::vec4 right = frame.Pixel(kWidth / 2 + 12, kHeight / 2);
    EXPECT_TRUE(ColorNear(left, c.left ? Color::Red() : Color::Black())) << c.mask.value;
    EXPECT_TRUE(ColorNear(right, c.right ? Color{0, 1, 0, 1} : Color::Black())) << c.mask.value;
  }
}

TEST_F(FrameTest, LaterCameraWithDepthClearOverlaysTheFirst) {
  engine.Layers().SetName(9, "Weapon");
  Camera* main = AddCamera({0, 0, -5}, Color::Black());
  main->cullingMask = LayerMask::Of(0);
  Camera* overlay = AddCamera({0, 0, -5});
  // The higher depth makes this camera draw second. Clearing depth only keeps the first camera's
  // picture beneath.
  overlay->depth = 1;
  overlay->clearFlags = CameraClear::DepthOnly;
  // The masks do not overlap, so the red cube is drawn by the first camera alone and the green one
  // by the overlay alone.
  overlay->cullingMask = LayerMask::Of(9);
  AddCube({0, 0, 0}, Color::Red(), 0);
  GameObject* front = AddCube({0, 0, 0}, {0, 1, 0, 1}, 9);
  front->SetLocalScale({0.3f, 0.3f, 0.3f});
  engine.Frame();
  const Image frame = graphics().ReadFrame();
  // The overlay's cube sits inside the main cube yet shows, because the overlay cleared depth.
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2, kHeight / 2), {0, 1, 0, 1}));
  // Ten pixels to the side is past the small cube but still on the large one. Red here shows that
  // the overlay left the colours in place.
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2 + 10, kHeight / 2), Color::Red()));
}

TEST_F(FrameTest, PerRendererMaterialChangesOnlyThatRenderer) {
  AddCamera({0, 0, -5}, Color::Black());
  GameObject* left = AddCube({-0.8f, 0, 0}, Color::Red());
  GameObject* right = AddCube({0.8f, 0, 0}, Color::Red());
  // Both renderers start with one material, so a colour set on the shared object would turn the
  // left cube green as well.
  right->GetComponent<MeshRenderer>()->sharedMaterial =
      left->GetComponent<MeshRenderer>()->sharedMaterial;
  right->GetComponent<MeshRenderer>()->material()->SetColor("_Color", {0, 1, 0, 1});
  engine.Frame();
  const Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2 - 12, kHeight / 2), Color::Red()));
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2 + 12, kHeight / 2), {0, 1, 0, 1}));
}

TEST_F(FrameTest, FlatAndSmoothShadingAgreeOnAFlatFace) {
  // The default light reaches the face turned to the camera; both normals must see it.
  AddCamera({0, 0, -5}, Color::Black());
  GameObject* cube = AddCube({0, 0, 0}, Color::White());
  Material* material = cube->GetComponent<MeshRenderer>()->material();
  material->shader = MaterialShader::Lit;
  glm::vec4 seen[2];
  // The first turn draws with smooth normals, the second with flat ones. A frame is drawn after
  // each change because the pixel is read from the frame buffer.
  for (int flat = 0; flat < 2; ++flat) {
    material->flatShading = flat == 1;
    engine.Frame();
    seen[flat] = graphics().ReadFrame().Pixel(kWidth / 2, kHeight / 2);
  }
  // Without this check two equally dark faces would pass the comparison below.
  EXPECT_GT(seen[0].x, 0.7f) << "lit above the ambient level";
  EXPECT_NEAR(seen[1].x, seen[0].x, 0.02f);
}

TEST_F(FrameTest, LineRibbonFacesTheCamera) {
  AddCamera({0, 0, -5}, Color::Black());
  GameObject* object = scene->CreateObject("Line");
  auto* line = object->AddComponent<LineRenderer>();
  // The line runs across the view at y = 0 and reaches 0.15 to either side. A ribbon turned
  // edge-on to the camera would leave the centre black.
  line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
  line->SetWidth(0.3f);
  line->SetColor({1, 1, 0, 1});
  engine.Frame();
  const Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2, kHeight / 2), {1, 1, 0, 1}));
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2, kHeight / 2 - 20), Color::Black()));
}

TEST_F(FrameTest, ScreenshotIsAPngOfTheFrameSize) {
  AddCamera({0, 0, -5});
  AddCube({0, 0, 0}, Color::Red());
  engine.Frame();
  const test::TempFolder folder;
  const std::string path = folder / "shot.png";
  ASSERT_TRUE(graphics().SaveScreenshot(path));
  std::ifstream file(path, std::ios::binary);
  // Long enough for the 8 byte signature, the chunk's 4 byte length and 4 byte type, then width
  // and height at offsets 16 and 20. It starts zeroed, so a file that is too short fails the
  // comparisons.
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof(header));
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, header));
  // The IHDR chunk follows: width and height, big-endian.
  auto be32 = [&](int at) {
    // The first byte is the highest: 0, 0, 1, 14 gives 256 + 14 = 270.
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  EXPECT_EQ(be32(16), kWidth);
  EXPECT_EQ(be32(20), kHeight);
}

TEST_F(FrameTest, ScreenshotDrawsTheCurrentFrameWhenDrawingIsOff) {
  AddCamera({0, 0, -5}, Color::Black());
  // Frames still run from here on but draw nothing. The cube is added after that, so red in the
  // buffer can only come from a drawing made by SaveScreenshot itself.
  graphics().SetRendering(false);
  engine.Frame();
  AddCube({0, 0, 0}, Color::Red());
  engine.Frame();
  const test::TempFolder folder;
  ASSERT_TRUE(graphics().SaveScreenshot(folder / "off.png"));
  EXPECT_TRUE(ColorNear(graphics().ReadFrame().Pixel(kWidth / 2, kHeight / 2), Color::Red()));
}

TEST_F(FrameTest, UnwritableScreenshotPathFailsWithOneLineNamingIt) {
  AddCamera({0, 0, -5});
  engine.Frame();
  // Set up after the first frame, so that only what the failed save logs is counted. Quiet mode
  // does not hide lines from the capture.
  LogCapture capture(engine.GetLog());
  engine.GetLog().SetQuiet(true);
  const std::string path = "/nonexistent-folder/shot.png";
  EXPECT_FALSE(graphics().SaveScreenshot(path));
  // Must stop the test when no line came, since the next check reads the first one.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find(path), std::string::npos);
}

TEST_F(FrameTest, MeshEditsReachTheGpuAndUnchangedMeshesUploadOnce) {
  AddCamera({0, 0, -5}, Color::Black());
  GameObject* cube = AddCube({0, 0, 0}, Color::Red());
  // A copy of its own: editing it leaves the shared built-in cube alone, and as a new mesh it has
  // not been uploaded yet, which gives the first count of 1.
  auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Cube"));
  cube->GetComponent<MeshFilter>()->mesh = mesh;
  engine.Frame();
  EXPECT_EQ(graphics().LastFrameStats().meshUploads, 1);
  engine.Frame();
  // The count covers the last frame only; a running total would still read 1.
  EXPECT_EQ(graphics().LastFrameStats().meshUploads, 0);
  // Squash the cube to a thin slab: the centre row stays red, a row above it turns black.
  std::vector<glm::vec3> vertices = mesh->Vertices();
  for (glm::vec3& v : vertices) v.y *= 0.1f;
  // The vertices above are a copy, so the mesh changes only here, and this call is what makes the
  // next frame upload it again.
  mesh->SetVertices(vertices);
  engine.Frame();
  EXPECT_EQ(graphics().LastFrameStats().meshUploads, 1);
  const Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2, kHeight / 2), Color::Red()));
  EXPECT_TRUE(ColorNear(frame.Pixel(kWidth / 2, kHeight / 2 - 10), Color::Black()));
}

}  // namespace
}  // namespace ink::testing

namespace ink::testing {
namespace {

// The weapon's tube carries transparent black vertex colours: a material shows its own colour
// unless it asks for the mesh's vertex colours.
TEST_F(FrameTest, VertexColoursTintOnlyMaterialsThatAskForThem) {
  AddCamera({0, 0, -5}, {0, 0, 1, 1});
  GameObject* cube = AddCube({0, 0, 0}, Color::Red());
  auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Cube"));
  // One colour for each vertex, so the array must be as long as the vertex list.
  mesh->SetColors(std::vector<Color>(mesh->Vertices().size(), Color::Clear()));
  cube->GetComponent<MeshFilter>()->mesh = mesh;
  for (bool lit : {false, true}) {
    Material& material = *cube->GetComponent<MeshRenderer>()->material();
    material.shader = lit ? MaterialShader::Lit : MaterialShader::Unlit;
    material.vertexColors = false;
    engine.Frame();
    // The bound is loose because lighting may dim the red, and one limit serves both shaders.
    EXPECT_GT(graphics().ReadFrame().Pixel(kWidth / 2, kHeight / 2).x, 0.3f) << "lit " << lit;
    material.vertexColors = true;
    engine.Frame();
    // The vertex colour multiplies the material's: red 1 times 0 is 0, with or without light.
    EXPECT_LT(graphics().ReadFrame().Pixel(kWidth / 2, kHeight / 2).x, 0.05f)
        << "lit " << lit << ": black vertex colours darken the red";
  }
}

}  // namespace
}  // namespace ink::testing
