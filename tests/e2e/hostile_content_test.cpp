// The real `inkforge` command on a copy of the game's content with one thing broken: each case
// ends the run with exit code 1 and one line that names the file, the object and the field (or
// the resource file itself), instead of a crash, a stall or a silent acceptance.

#include <gtest/gtest.h>

#include <functional>

#include "e2e/run_inkforge.hpp"
#include "engine/content/json.hpp"
#include "game/support/game_fixture.hpp"

namespace ink {
namespace {

using e2e::CountLines;
using e2e::RunInkforge;

// The first object (depth first) that passes `match`.
Json* FindNode(Json& node, const std::function<bool(const Json&)>& match) {
  // The parent is tested before its children and siblings go in file order, so with several
  // matches the one written first wins. The pointer returned points into the caller's document and
  // is good only while that document lives and keeps its shape.
  if (match(node)) return &node;
  if (node.is_object() || node.is_array())
    for (auto& child : node)
      if (Json* found = FindNode(child, match)) return found;
  return nullptr;
}

// Filled by position in the table of cases: {"Levels/Level0.json", "Platform", "@scale", "[0, 0,
// 0]"} sets "scale" on the object named Platform, while a key without '@' goes into the first
// component whose "type" equals `match`.
struct Edit {
  std::string file;       // below content/
  std::string match;      // a component type, or an object name when `key` starts with '@'
  std::string key;        // field to set; "@key" sets the object's own key
  std::string valueText;  // JSON of the new value
};

// Rewrites one file of the copied content. It returns void because ASSERT_NE needs that; a failed
// assertion leaves only this function, so the case still runs the game, on unbroken content, and
// fails there as well.
void Apply(const std::filesystem::path& root, const Edit& e) {
  const auto path = root / e.file;
  Json doc = Json::parse(test::ReadText(path));
  const bool objectKey = e.key.starts_with('@');
  // Only the first match is changed. Later components of the same type in the file keep their
  // values, so a case breaks a single place.
  Json* node = FindNode(doc, [&](const Json& j) {
    if (!j.is_object()) return false;
    const char* by = objectKey ? "name" : "type";
    return j.contains(by) && j[by].is_string() && j[by] == e.match &&
           (objectKey || j.contains("type"));
  });
  ASSERT_NE(node, nullptr) << e.file << ": " << e.match;
  // The value goes in as text so that numbers such as 1e400 reach the game exactly as written.
  const std::string placeholder = "\"@value@\"";
  (*node)[objectKey ? e.key.substr(1) : e.key] = "@value@";
  // The placeholder is searched for with its quotes, so they vanish with it and the new value
  // stands as bare JSON: "sides": "@value@" becomes "sides": 2147483647. The first hit is
  // replaced, which relies on no content file holding that string itself.
  std::string text = doc.dump(1);
  text.replace(text.find(placeholder), placeholder.size(), e.valueText);
  test::WriteText(path, text);
}

// A scene object with children `depth` levels deep.
std::string NestedObject(int depth) {
  // `depth` counts the wrappers and not the leaf: depth 2 gives N, inside it another N, inside
  // that Leaf. The text is built with loops, so 20,000 levels cost no recursion here.
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Works on the text and never parses it, so the deep nesting is first met by the game and not by
// this test.
void AddToMainScene(const std::filesystem::path& root, const std::string& objectText) {
  std::string text = test::ReadText(root / "Scenes/Main.json");
  const auto at = text.find("\"objects\"");
  ASSERT_NE(at, std::string::npos);
  const auto open = text.find('[', at);
  // The new object becomes the first element, and the comma after it needs an element to follow:
  // with an empty "objects" array the result would be invalid JSON and the case would test
  // something else.
  text.insert(open + 1, objectText + ",");
  test::WriteText(root / "Scenes/Main.json", text);
}

struct Case {
  const char* what;
  // Gets the root of a fresh content copy and may change anything below it.
  std::function<void(const std::filesystem::path&)> breakIt;
  // Each of these must occur somewhere in standard error; their order and position are not
  // checked.
  std::vector<std::string> mentions;
};

Case EditCase(const char* what, Edit e, std::vector<std::string> mentions) {
  // The edit is captured by value because the lambda runs long after this function's parameter is
  // gone.
  return {what, [e](const std::filesystem::path& root) { Apply(root, e); }, std::move(mentions)};
}

TEST(HostileContent, EachCaseEndsTheRunWithOneLineNamingIt) {
  // 4294967306 is 2^32 + 10, which cut to 32 bits would pass as a pool of 10; asking for the full
  // number in the message shows that it was not cut first. The two nesting cases expect different
  // wording, and the one 28 deep must also give a path of objects.
  const std::vector<Case> cases = {
      EditCase("walkable ground of scale 0",
               {"Levels/Level0.json", "Platform", "@scale", "[0, 0, 0]"},
               {"Level0", "Platform", "one cell"}),
      EditCase("walkable ground of scale 1e39",
               {"Levels/Level0.json", "Platform", "@scale", "[1e39, 1, 1e39]"},
               {"Levels/Level0.json", "Platform", "scale", "too large"}),
      EditCase("walkable ground of 1e9 metres",
               {"Levels/Level0.json", "Platform", "@scale", "[1e9, 1, 1e9]"},
               {"Level0", "too large"}),
      EditCase("tube of 2147483647 sides",
               {"Templates/WeaponSpline.json", "TubeGenerator", "sides", "2147483647"},
               {"WeaponSpline.json", "TubeGenerator", "\"sides\"", "3..64"}),
      EditCase("tube of 2 sides", {"Templates/WeaponSpline.json", "TubeGenerator", "sides", "2"},
               {"WeaponSpline.json", "\"sides\""}),
      EditCase("pool of 100,000", {"Scenes/Main.json", "ParticleObjectPool", "capacity", "100000"},
               {"Main.json", "ParticleObjectPool", "\"capacity\""}),
      EditCase("pool of 100,000,000",
               {"Scenes/Main.json", "ParticleObjectPool", "capacity", "100000000"},
               {"Main.json", "\"capacity\""}),
      EditCase("negative pool", {"Scenes/Main.json", "ParticleObjectPool", "capacity", "-1"},
               {"Main.json", "\"capacity\""}),
      EditCase("pool capacity that wraps to 10",
               {"Scenes/Main.json", "ParticleObjectPool", "capacity", "4294967306"},
               {"Main.json", "\"capacity\"", "4294967306"}),
      EditCase("stroke width -1", {"Templates/StrokeLine.json", "LineRenderer", "startWidth", "-1"},
               {"StrokeLine.json", "LineRenderer", "\"startWidth\""}),
      EditCase("orthographic size 0", {"Scenes/Main.json", "Camera", "orthographicSize", "0"},
               {"Main.json", "Camera", "\"orthographicSize\""}),
      EditCase("number beyond double", {"Scenes/Main.json", "Camera", "fieldOfView", "1e400"},
               {"Main.json", "1e400"}),
      EditCase("unknown enumeration name",
               {"Scenes/Main.json", "ParticleSystem", "shape", "\"Torus\""},
               {"Main.json", "ParticleSystem", "\"shape\"", "Torus", "Sphere"}),
      EditCase("enumeration number out of range", {"Scenes/Main.json", "Camera", "clearFlags", "9"},
               {"Main.json", "Camera", "\"clearFlags\"", "9"}),
      {"children 20,000 deep",
       [](const std::filesystem::path& root) { AddToMainScene(root, NestedObject(20000)); },
       {"Main.json", "nested deeper"}},
      {"children 28 deep",
       [](const std::filesystem::path& root) { AddToMainScene(root, NestedObject(28)); },
       {"Main.json", "children nested deeper", "N/N/N"}},
      {"material with an unknown shader",
       [](const std::filesystem::path& root) {
         test::WriteText(root / "Materials/StrokeLine.json", R"({"shader": "Toon"})");
       },
       {"Materials/StrokeLine.json", "shader", "Toon", "StrokeLine.json: object"}},
      {"mesh with an index past its vertices",
       [](const std::filesystem::path& root) {
         // Three vertices allow the indices 0 to 2, so 7 is the one out of range; the list is
         // still a whole triangle, which leaves the range as the only thing wrong.
         test::WriteText(root / "Meshes/Cube.json",
                         R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 7]})");
       },
       {"Meshes/Cube.json", "triangles", "\"mesh\""}},
      {"template that is not JSON",
       [](const std::filesystem::path& root) {
         // The text stops after the key. The expected mentions include Main.json, so the message
         // must name the scene as well as the broken template.
         test::WriteText(root / "Templates/WeaponSpline.json", R"({"name": )");
       },
       {"Templates/WeaponSpline.json", "not valid JSON", "Main.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's damage out of the next. The copy has to come
    // before breakIt, which edits it in place.
    test::TempFolder folder;
    const auto content = folder.Path() / "content";
    std::filesystem::copy(test::RealContent(), content, std::filesystem::copy_options::recursive);
    c.breakIt(content);
    const auto r = RunInkforge("--headless --frames 5 --data-dir " + (folder / "data") +
                               " --content " + content.string());
    // Exactly 1, not just non-zero: a run killed by a signal comes back as -1 or as a shell code
    // above 128, so a crash cannot pass for an orderly refusal.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // Newlines are counted, so the message must end with one, and any further log line fails the
    // case.
    EXPECT_EQ(CountLines(r.err), 1) << r.err;
    for (const std::string& m : c.mentions)
      EXPECT_NE(r.err.find(m), std::string::npos) << m << " in " << r.err;
  }
}

}  // namespace
}  // namespace ink
