#include "engine/geometry/mesh_hull_cache.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/geometry/convex_hull.hpp"
#include "engine/render/mesh.hpp"

namespace ink {

namespace {

// A weapon's copies break within a few seconds of each other, while at most another weapon or
// two are in flight: a handful of entries covers them.
constexpr size_t kEntries = 4;

struct Entry {
  uint64_t meshId = 0;  // 0: empty (mesh ids start at 1)
  uint64_t version = 0;
  uint64_t lastUse = 0;
  std::shared_ptr<const PreparedHull> hull;
};

struct Cache {
  std::array<Entry, kEntries> entries;
  uint64_t clock = 0;
};

Cache& ThreadCache() {
  thread_local Cache cache;
  return cache;
}

Entry& LeastRecent(Cache& cache) {
  return *std::min_element(cache.entries.begin(), cache.entries.end(),
                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
}

}  // namespace

std::shared_ptr<const PreparedHull> PreparedMeshHull(const Mesh& mesh) {
  Cache& cache = ThreadCache();
  ++cache.clock;
  for (Entry& entry : cache.entries) {
    if (entry.meshId == mesh.Id() && entry.version == mesh.Version()) {
      entry.lastUse = cache.clock;
      return entry.hull;
    }
  }
  const ConvexHull hull = ComputeConvexHull(mesh.Vertices());
  Entry& slot = LeastRecent(cache);
  slot = {.meshId = mesh.Id(),
          .version = mesh.Version(),
          .lastUse = cache.clock,
          .hull = hull.IsSolid() ? std::make_shared<const PreparedHull>(hull) : nullptr};
  return slot.hull;
}

void RememberMeshHull(const Mesh& mesh, const ConvexHull& hull) {
  if (!hull.IsSolid()) return;
  Cache& cache = ThreadCache();
  ++cache.clock;
  auto prepared = std::make_shared<const PreparedHull>(hull);
  for (Entry& entry : cache.entries) {
    if (entry.meshId == mesh.Id()) {
      entry = {.meshId = mesh.Id(),
               .version = mesh.Version(),
               .lastUse = cache.clock,
               .hull = std::move(prepared)};
      return;
    }
  }
  LeastRecent(cache) = {.meshId = mesh.Id(),
                        .version = mesh.Version(),
                        .lastUse = cache.clock,
                        .hull = std::move(prepared)};
}

}  // namespace ink
