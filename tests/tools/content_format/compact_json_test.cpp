// The content layout: flat lists and small objects on one line when they fit, everything else
// one entry per line, and nothing about the value changed.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.hpp"
#include "tools/content_format/compact_json.hpp"

namespace inkforge_tools {
namespace {

using Json = nlohmann::ordered_json;

TEST(CompactJsonTest, FlatValuesShareALineNestedOnesDoNot) {
  struct Case {
    const char* input;
    const char* laidOut;
    int width;
  };
  const Case cases[] = {
      {R"({"position":[0,1.5,-2],"name":"A"})",
       "{\n  \"position\": [0, 1.5, -2],\n  \"name\": \"A\"\n}\n", 100},
      // A component with only plain fields is one line; anything holding a list is not.
      {R"({"components":[{"type":"Light","intensity":1},{"type":"X","v":[[1,2]]}]})",
       "{\n  \"components\": [\n    {\"type\": \"Light\", \"intensity\": 1},\n    {\n"
       "      \"type\": \"X\",\n      \"v\": [\n        [1, 2]\n      ]\n    }\n  ]\n}\n",
       100},
      // Too wide for one line: an entry per line, even for a flat list.
      {R"({"colors":["#ff5050","#ffd23c","#50d070"]})",
       "{\n  \"colors\": [\n    \"#ff5050\",\n    \"#ffd23c\",\n    \"#50d070\"\n  ]\n}\n", 30},
      // Keys keep the content's own order; empty lists stay short.
      {R"({"z":1,"a":{},"m":[]})", "{\"z\": 1, \"a\": {}, \"m\": []}\n", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(CompactJson(Json::parse(c.input), c.width), c.laidOut);
  }
}

TEST(CompactJsonTest, TheGamesContentKeepsItsValuesAndFitsItsWidth) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(INKFORGE_SOURCE_DIR) / "content")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    const Json original = Json::parse(ink::test::ReadText(entry.path()));
    const std::string laidOut = CompactJson(original);
    EXPECT_EQ(Json::parse(laidOut), original);
    EXPECT_EQ(CompactJson(Json::parse(laidOut)), laidOut) << "laid out twice differs";
    // Lines run over the width only where one value alone is that long.
    size_t start = 0;
    for (size_t end; (end = laidOut.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = laidOut.substr(start, end - start);
      if (line.size() > static_cast<size_t>(kContentLineWidth)) {
        EXPECT_EQ(line.find(", "), std::string::npos) << line;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace inkforge_tools
