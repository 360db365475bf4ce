// Reading field values from content JSON: numbers, enumerations by name or number, valid ranges,
// and the nesting bound of the parser.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/content/json.hpp"
#include "engine/core/fields.hpp"

namespace ink {
namespace {

enum class Shade { Light, Dark, Unknown };
INK_ENUM_NAMES(Shade, "Light", "Dark", "Unknown")

class NoContext final : public LoadContext {
 public:
  GameObject* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<const Prefab> LoadPrefab(std::string_view) override { return nullptr; }
  std::shared_ptr<void> LoadResource(std::type_index, std::string_view) override { return nullptr; }
  const LayerTable& Layers() const override { return layers; }
  LayerTable layers;
};

// Reads `text` into a T the way a component field is read: the value, then its range when one
// is given. Returns the error, or nullopt when the value was accepted into `out`.
template <class T>
std::optional<std::string> ReadAs(const std::string& text, T& out,
                                  std::optional<Range> range = std::nullopt) {
  NoContext context;
  const Json json = ParseContentJson(text, "test");
  try {
    const FieldOps& ops = OpsFor<T>();
    ops.read(&out, JsonValue(json), context);
    if (range) ops.checkRange(&out, *range);
  } catch (const ContentError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

TEST(FieldReading, IntegersAndFloatsRefuseWhatTheirTypeCannotHold) {
  struct Case {
    const char* text;
    std::optional<Range> range;
    const char* error;  // part of the message; nullptr when accepted
  };
  for (const Case& c : {
           Case{"10", std::nullopt, nullptr},
           Case{"4294967306", std::nullopt, "too large"},  // would wrap to 10 as an int
           Case{"-2147483649", std::nullopt, "too large"},
           Case{"18446744073709551615", std::nullopt, "too large"},
           Case{"2.5", std::nullopt, "expected an integer"},
           Case{"-1", Range{0, 100}, "-1 must be within 0..100"},
           Case{"100", Range{0, 100}, nullptr},
       }) {
    SCOPED_TRACE(c.text);
    int value = -7;
    const auto error = ReadAs(c.text, value, c.range);
    if (!c.error) {
      EXPECT_FALSE(error) << *error;
      EXPECT_EQ(value, std::stoi(c.text));
    } else {
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
  }
  for (const Case& c : {
           Case{"0.25", std::nullopt, nullptr},
           Case{"1e39", std::nullopt, "too large"},  // a float would be infinite
           Case{"0", Range::Positive(10), "0 must be above 0 and at most 10"},
           Case{"0.001", Range::Positive(10), nullptr},
       }) {
    SCOPED_TRACE(c.text);
    float value = -7.0f;
    const auto error = ReadAs(c.text, value, c.range);
    if (!c.error) {
      EXPECT_FALSE(error) << *error;
      EXPECT_FLOAT_EQ(value, std::stof(c.text));
    } else {
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
  }
}

TEST(FieldReading, EnumerationsReadByNameOrByNumber) {
  struct Case {
    const char* text;
    std::optional<Shade> read;
    const char* error;
  };
  for (const Case& c : {
           Case{"\"Dark\"", Shade::Dark, nullptr},
           Case{"2", Shade::Unknown, nullptr},  // older files wrote the number
           Case{"\"dark\"", std::nullopt,
                "unknown value \"dark\" (expected Light, Dark or Unknown)"},
           Case{"3", std::nullopt, "out of range"},
           Case{"-1", std::nullopt, "out of range"},
           Case{"1.0", std::nullopt, "expected one of"},
       }) {
    SCOPED_TRACE(c.text);
    Shade value = Shade::Light;
    const auto error = ReadAs(c.text, value);
    if (c.read) {
      EXPECT_FALSE(error) << *error;
      EXPECT_EQ(value, *c.read);
    } else {
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
  }
}

TEST(FieldReading, RangesApplyToEveryComponentAndElement) {
  glm::vec3 size{1.0f};
  EXPECT_FALSE(ReadAs("[1, 2, 3]", size, Range{0, 10}));
  const auto vecError = ReadAs("[1, -2, 3]", size, Range{0, 10});
  ASSERT_TRUE(vecError);
  EXPECT_NE(vecError->find("-2"), std::string::npos) << *vecError;
  std::vector<float> list;
  EXPECT_TRUE(ReadAs("[1, 2, 30]", list, Range{0, 10}));
  // Vectors refuse infinite components as any number does.
  EXPECT_TRUE(ReadAs("[1, 1e39, 3]", size));
}

TEST(FieldReading, TextNestedTooDeeplyIsRefusedBeforeParsing) {
  const auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
  };
  EXPECT_NO_THROW(ParseContentJson(nested(kMaxJsonDepth), "f.json"));
  try {
    ParseContentJson(nested(20000), "f.json");
    ADD_FAILURE() << "parsed";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("f.json: nested deeper than", 0), 0u) << e.what();
  }
  // Brackets inside strings are text, not nesting.
  EXPECT_NO_THROW(ParseContentJson("{\"a\": \"" + nested(200) + "\"}", "f.json"));
  EXPECT_THROW(ParseContentJson("{\"a\": 1e400}", "f.json"), ContentError);
}

}  // namespace
}  // namespace ink
