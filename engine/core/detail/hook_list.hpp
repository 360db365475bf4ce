#pragma once
// The components with one per-frame hook, in registration order. Adding and removing are
// constant time: each component keeps its slot in the list, a removal leaves a hole, and the
// holes are squeezed out (keeping the order) once they are half the list and no walk is running.

#include <cstdint>
#include <vector>

namespace ink::detail {

template <class T>
class HookList {
 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  // `slot` is the element's own record of where it sits in this list.
  void Add(T* item, uint32_t& slot) {
    if (slot != kNoSlot) return;
    slot = static_cast<uint32_t>(items_.size());
    items_.push_back({item, &slot});
  }
  void Remove(uint32_t& slot) {
    if (slot == kNoSlot) return;
    items_[slot] = {};
    slot = kNoSlot;
    ++holes_;
    if (walks_ == 0 && holes_ * 2 > items_.size()) Compact();
  }

  // Calls fn on every element present when the walk began and still present when its turn
  // comes; elements added during the walk wait for the next one.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walks_;
    struct Done {
      HookList& list;
      ~Done() {
        if (--list.walks_ == 0 && list.holes_ * 2 > list.items_.size()) list.Compact();
      }
    } done{*this};
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = items_[i].item) fn(*item);
  }

  size_t Size() const { return items_.size() - holes_; }

 private:
  struct Entry {
    T* item = nullptr;
    uint32_t* slot = nullptr;
  };
  void Compact() {
    size_t out = 0;
    for (const Entry& e : items_) {
      if (!e.item) continue;
      *e.slot = static_cast<uint32_t>(out);
      items_[out++] = e;
    }
    items_.resize(out);
    holes_ = 0;
  }

  std::vector<Entry> items_;
  size_t holes_ = 0;
  int walks_ = 0;
};

}  // namespace ink::detail
