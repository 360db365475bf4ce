#pragma once
// A linked vertex + fragment program with its uniform locations looked up by name once.
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl.hpp"

namespace ink::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links two GLSL ES texts. On failure returns false and fills `error` with the
  // stage, the file names and the driver's log.
  bool Build(std::string_view vertexName, const char* vertexText, std::string_view fragmentName,
             const char* fragmentText, std::string& error);
  // Same, from the embedded shader files of engine/render/shaders.
  // `defines` (e.g. "SKINNED") are set in the vertex text just after its #version line.
  bool BuildEmbedded(std::string_view vertexName, std::string_view fragmentName, std::string& error,
                     std::initializer_list<std::string_view> defines = {});

  bool IsValid() const { return program_ != 0; }
  GLuint Id() const { return program_; }
  // Location of a uniform (-1 if the program has none of that name; GL ignores -1).
  GLint Uniform(const char* name);

  // What the program asks of the driver's uniform storage: plain (default-block) uniform vectors,
  // a mat4 counting four, and the size of each uniform block.
  struct UniformFootprint {
    int defaultVectors = 0;
    std::vector<int> blockBytes;
  };
  UniformFootprint Footprint() const;

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace ink::gl
