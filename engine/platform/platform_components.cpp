/*
 * Registers Vibration under its content name, with its Vibrate method as a callable operation.
 */
#include "engine/platform/platform_components.hpp"

#include "engine/core/registry.hpp"
#include "engine/platform/vibration.hpp"

namespace ink {

void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Add<Vibration>("Vibration").Operation("Vibrate", &Vibration::Vibrate);
}

}  // namespace ink
