#pragma once
// Reports the progress of each level to the analytics service: started, completed, failed. The
// first GA of the run keeps itself across scene loads; later copies remove themselves.

#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace ink::game {

struct ProgressionEvent;

class GA : public Component {
 public:
  static inline Ref<GA> Instance;

  void Awake() override;

  // Starts the analytics service (done once, when the first GA is created).
  void Init();
  void OnStageStart(int stageId);
  void OnStageComple(int stageId);
  void OnStageFail(int stageId);

 private:
  void Send(const char* status, int stageId, std::optional<int> score);
};

}  // namespace ink::game
