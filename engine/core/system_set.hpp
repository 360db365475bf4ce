#pragma once
// The systems of an engine or a scene: one of each type, made on first use with T(owner) and
// destroyed in reverse order of creation. Each phase keeps its systems sorted by their declared
// rank, so the order they run in does not depend on which was made first.

#include <algorithm>
#include <array>
#include <cassert>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/system.hpp"

namespace ink {

class SystemList {
 public:
  SystemList() = default;
  SystemList(const SystemList&) = delete;
  SystemList& operator=(const SystemList&) = delete;
  ~SystemList() { Clear(); }

  struct Ranked {
    int rank;
    System* system;
  };
  // The systems of `phase`, lowest rank first.
  const std::vector<Ranked>& InPhase(Phase phase) const {
    return phases_[static_cast<size_t>(phase)];
  }

  void Clear() {
    for (auto& list : phases_) list.clear();
    while (!systems_.empty()) systems_.pop_back();
    index_.clear();
  }

 protected:
  System* Find(std::type_index type) const {
    auto it = index_.find(type);
    return it == index_.end() ? nullptr : systems_[it->second].get();
  }
  System& Insert(std::type_index type, std::unique_ptr<System> system) {
    System& added = *system;
    for (int p = 0; p < kPhaseCount; ++p) {
      const std::optional<int> rank = added.RankIn(static_cast<Phase>(p));
      if (!rank) continue;
      auto& list = phases_[static_cast<size_t>(p)];
      auto at = std::lower_bound(list.begin(), list.end(), *rank,
                                 [](const Ranked& r, int value) { return r.rank < value; });
      assert((at == list.end() || at->rank != *rank) &&
             "two systems of one phase share a rank: their order would depend on creation");
      list.insert(at, Ranked{*rank, &added});
    }
    systems_.push_back(std::move(system));
    index_.emplace(type, systems_.size() - 1);
    return added;
  }

 private:
  std::vector<std::unique_ptr<System>> systems_;  // creation order, for teardown
  std::map<std::type_index, size_t> index_;
  std::array<std::vector<Ranked>, kPhaseCount> phases_;
};

template <class Owner>
class SystemSet : public SystemList {
 public:
  template <class T>
  T& Get(Owner& owner) {
    if (System* found = SystemList::Find(typeid(T))) return static_cast<T&>(*found);
    return static_cast<T&>(Insert(typeid(T), std::make_unique<T>(owner)));
  }
  template <class T>
  T* Find() const {
    return static_cast<T*>(SystemList::Find(typeid(T)));
  }
};

}  // namespace ink
