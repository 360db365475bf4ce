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

// Keeps the hull for the mesh as it is now, in place of an older hull of the same mesh or else of
// the entry used longest ago.
const std::shared_ptr<const PreparedHull>& Keep(Cache& cache, const Mesh& mesh,
                                                std::shared_ptr<const PreparedHull> hull) {
  auto* slot = std::find_if(cache.entries.begin(), cache.entries.end(),
                            [&](const Entry& entry) { return entry.meshId == mesh.Id(); });
  if (slot == cache.entries.end())
    slot = std::min_element(cache.entries.begin(), cache.entries.end(),
                            [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
  *slot = {.meshId = mesh.Id(),
           .version = mesh.Version(),
           .lastUse = cache.clock,
           .hull = std::move(hull)};
  return slot->hull;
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
  return Keep(cache, mesh, hull.IsSolid() ? std::make_shared<const PreparedHull>(hull) : nullptr);
}

void RememberMeshHull(const Mesh& mesh, const ConvexHull& hull) {
  if (!hull.IsSolid()) return;
  Cache& cache = ThreadCache();
  ++cache.clock;
  Keep(cache, mesh, std::make_shared<const PreparedHull>(hull));
}

}  // namespace ink
