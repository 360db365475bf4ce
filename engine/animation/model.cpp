/*
 * Copies the node tree into parallel skeleton arrays, so bone i is node i, and looks nodes up by
 * exact name.
 */
#include "engine/animation/model.hpp"

namespace ink {

Skeleton ModelData::MakeSkeleton() const {
  Skeleton s;
  for (const ModelNode& n : nodes) {
    s.names.push_back(n.name);
    s.parents.push_back(n.parent);
    s.bindPose.push_back(n.local);
  }
  return s;
}

int ModelData::FindNode(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return kNoBone;
}

}  // namespace ink
