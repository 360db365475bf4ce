// The per-frame hook lists: registration order survives any mix of adds and removes, also
// removes and adds made while the list is being walked.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/detail/hook_list.hpp"
#include "probe.hpp"

namespace ink::test {
namespace {

struct Item {
  int id = 0;
  uint32_t slot = detail::HookList<Item>::kNoSlot;
};

std::vector<int> Walk(detail::HookList<Item>& list) {
  std::vector<int> seen;
  list.ForEach([&](Item& item) { seen.push_back(item.id); });
  return seen;
}

// Random adds and removes, some of them from inside a walk, against a plain ordered list.
TEST(HookListTest, KeepsRegistrationOrderThroughAddsAndRemoves) {
  std::mt19937 random(7);
  std::vector<Item> items(200);
  for (int i = 0; i < 200; ++i) items[i].id = i;
  detail::HookList<Item> list;
  std::vector<int> model;
  auto add = [&](Item& item) {
    if (std::find(model.begin(), model.end(), item.id) == model.end()) model.push_back(item.id);
    list.Add(&item, item.slot);
  };
  auto remove = [&](Item& item) {
    std::erase(model, item.id);
    list.Remove(item.slot);
  };
  for (int round = 0; round < 300; ++round) {
    Item& item = items[random() % items.size()];
    switch (random() % 4) {
      case 0:
      case 1:
        add(item);
        break;
      case 2:
        remove(item);
        break;
      case 3: {
        // Walk, removing some later entries and adding one as we go: the walk sees exactly the
        // entries present when it began that are still present at their turn.
        const std::vector<int> before = model;
        std::vector<int> skipped, seen;
        list.ForEach([&](Item& visited) {
          seen.push_back(visited.id);
          if (random() % 3 == 0 && !model.empty()) {
            const int victim = model[random() % model.size()];
            if (std::find(seen.begin(), seen.end(), victim) == seen.end())
              skipped.push_back(victim);
            remove(items[victim]);
          }
          if (random() % 5 == 0) add(items[random() % items.size()]);
        });
        // Entries removed before their turn are skipped, even when added again meanwhile.
        std::vector<int> expected;
        for (int id : before)
          if (std::find(skipped.begin(), skipped.end(), id) == skipped.end())
            expected.push_back(id);
        EXPECT_EQ(seen, expected) << "round " << round;
        break;
      }
    }
    ASSERT_EQ(Walk(list), model) << "round " << round;
    ASSERT_EQ(list.Size(), model.size());
  }
}

// Through the engine: objects destroyed in any order leave the others' Update order alone.
TEST(HookListTest, UpdateOrderIsCreationOrderAfterDestruction) {
  Journal journal;
  Probe::journal = &journal;
  Engine engine;
  std::vector<Ref<GameObject>> objects;
  for (int i = 0; i < 12; ++i) {
    GameObject* o = engine.ActiveScene().CreateObject();
    o->AddComponent<Probe>()->label = std::to_string(i);
    objects.emplace_back(o);
  }
  engine.Frame();
  for (int i : {3, 0, 7, 8, 1, 10, 5}) engine.DestroyNow(objects[i].Get());
  engine.ActiveScene().CreateObject()->AddComponent<Probe>()->label = "new";
  journal.Clear();
  engine.Frame();
  std::vector<std::string> updates;
  for (const auto& e : journal.entries)
    if (e.ends_with(":Update")) updates.push_back(e.substr(0, e.find(':')));
  EXPECT_EQ(updates, (std::vector<std::string>{"2", "4", "6", "9", "11", "new"}));
  Probe::journal = nullptr;
}

}  // namespace
}  // namespace ink::test
