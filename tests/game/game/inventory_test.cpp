// The weapon catalogue: lookup by id and reading from content.

#include <gtest/gtest.h>

#include "engine/core/prefab.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/inventory.hpp"

namespace ink::game {
namespace {

// An empty catalogue and an unknown id both give null. Ids need not be unique: of the two items
// with id 3 the earlier one, "a", is returned.
TEST(Inventory, FindItemReturnsTheFirstItemWithTheIdOrNone) {
  Inventory inventory;
  EXPECT_EQ(inventory.FindItem(0), nullptr);
  inventory.items = {{.id = 3, .weaponTemplate = nullptr, .reference = "a"},
                     {.id = 1, .weaponTemplate = nullptr, .reference = "b"},
                     {.id = 3, .weaponTemplate = nullptr, .reference = "c"}};
  // Stops the test before the next line would dereference a null item.
  ASSERT_NE(inventory.FindItem(3), nullptr);
  EXPECT_EQ(inventory.FindItem(3)->Reference(), "a");
  EXPECT_EQ(inventory.FindItem(1)->Reference(), "b");
  EXPECT_EQ(inventory.FindItem(2), nullptr);
}

TEST(Inventory, LoadsFromContentWithTemplatesAndNamesBadEntries) {
  test::TempFolder content;
  test::WriteText(content.Path() / "Weapons/Star.json", R"({"name":"Star"})");
  // The second item leaves out its template, which is allowed and reads as an empty one instead of
  // failing the load.
  test::WriteText(content.Path() / "Catalogue.json",
                  R"({"items":[{"id":4,"weaponTemplate":"Weapons/Star"},{"id":5}]})");
  test::WriteText(content.Path() / "Broken.json", R"({"items":[{"id":1},{"id":"two"}]})");
  Engine engine;
  ContentLibrary& library = SetUpGame(engine, content.Path());

  // Resources are named without the file extension. The cast is unchecked, so its type must match
  // the one passed to LoadResource.
  auto inventory =
      std::static_pointer_cast<Inventory>(library.LoadResource(typeid(Inventory), "Catalogue"));
  ASSERT_EQ(inventory->items.size(), 2u);
  ASSERT_TRUE(inventory->FindItem(4)->WeaponTemplate());
  EXPECT_EQ(inventory->FindItem(4)->WeaponTemplate()->Root().Name(), "Star");
  EXPECT_FALSE(inventory->FindItem(5)->WeaponTemplate());

  try {
    library.LoadResource(typeid(Inventory), "Broken");
    // Reached only when the load did not throw, so a bad entry that is silently accepted fails the
    // test.
    FAIL() << "a catalogue with a bad id loaded";
  } catch (const ContentError& e) {
    // Entries are numbered from zero, so the bad id in the second entry must be reported as
    // items[1].
    EXPECT_NE(std::string(e.what()).find("items[1]"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ink::game
