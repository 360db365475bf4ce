#pragma once
// Names the audio components for content.

namespace ink {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace ink
