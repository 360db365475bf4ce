#pragma once
// The canvas over the scene: the texts and images (plain, rounded or pictures) of every root
// canvas of the active scene and the kept objects, in the canvases' drawing order, each faded by
// the canvas groups above it. Sliders are drawn through their images.
#include <cstdint>
#include <functional>
#include <string>

namespace ink {
class Engine;
}

namespace ink::render {

class Font;
class QuadBatch;

// Texture handle of a picture by content path (0 when it cannot be loaded).
using SpriteLookup = std::function<uint32_t(const std::string& path)>;

void AppendCanvases(Engine& engine, const Font& font, uint32_t fontTexture,
                    const SpriteLookup& sprites, QuadBatch& out);

}  // namespace ink::render
