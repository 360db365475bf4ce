#pragma once
// A component that writes down which hooks ran, in order, into a shared journal.

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace ink::test {

struct Journal {
  std::vector<std::string> entries;
  void Add(const std::string& s) { entries.push_back(s); }
  void Clear() { entries.clear(); }
};

class Probe : public Component {
 public:
  static inline Journal* journal = nullptr;
  std::string label = "probe";
  int value = 0;
  Ref<GameObject> other;
  Ref<Probe> otherProbe;
  Event<> onPoke;
  int privateCounter = 0;  // not a scene field: copies start from 0

  void VisitFields(FieldVisitor& v) override {
    v("label", label);
    v("value", value);
    v("other", other);
    v("otherProbe", otherProbe);
    v("onPoke", onPoke);
  }
  void Awake() override { Log("Awake"); }
  void Start() override { Log("Start"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void OnDestroy() override { Log("OnDestroy"); }

  void Log(const std::string& hook) {
    if (journal) journal->Add(label + ":" + hook);
  }
};

// A component with no hooks at all.
class Plain : public Component {
 public:
  float speed = 1.0f;
  void VisitFields(FieldVisitor& v) override { v("speed", speed); }
};

}  // namespace ink::test
