#pragma once
// Shader texts embedded from engine/render/shaders at build time.
#include <string_view>

namespace ink::gl {

struct ShaderSource {
  const char* name;  // file name, e.g. "lit.vert"
  const char* text;
};

extern const ShaderSource kShaderSources[];
extern const int kShaderSourceCount;

// The text of an embedded shader file, or nullptr if there is none of that name.
inline const char* FindShaderSource(std::string_view name) {
  for (int i = 0; i < kShaderSourceCount; ++i)
    if (name == kShaderSources[i].name) return kShaderSources[i].text;
  return nullptr;
}

}  // namespace ink::gl
