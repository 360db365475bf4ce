/*
 * Turns GLSL texts into a linked program and reports what it asks of the driver. BuildEmbedded
 * finds the texts by file name, puts defines into the vertex text and passes both to Build, which
 * compiles, links and swaps the result in only on success. Uniform then answers from a cache that
 * belongs to the current program, so a rebuild empties it. GL calls here need a current context.
 */
#include "engine/render/gl/shader_program.hpp"

#include <vector>

#include "engine/render/gl/shader_sources.hpp"

namespace ink::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing null, so 1 means an empty log. The buffer holds at least that
  // one byte, which makes a length of 0 come out as an empty string too.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
  return log;
}

// Returns 0 on failure, a name GL gives to no shader, after deleting the shader object. The log
// has to be read before that deletion.
GLuint Compile(GLenum stage, std::string_view name, const char* text, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = "shader " + std::string(name) + " does not compile: " + InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view vertexName, const char* vertexText,
                          std::string_view fragmentName, const char* fragmentText,
                          std::string& error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexName, vertexText, error);
  if (vertex == 0) return false;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentName, fragmentText, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program does, so no later
  // path has to free them.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "shaders " + std::string(vertexName) + " + " + std::string(fragmentName) +
            " do not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // Reached only after a successful link: a failed rebuild leaves the former program and its
  // cached locations usable. Locations belong to one linked program, hence the cleared cache.
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  uniforms_.clear();
  return true;
}

bool ShaderProgram::BuildEmbedded(std::string_view vertexName, std::string_view fragmentName,
                                  std::string& error,
                                  std::initializer_list<std::string_view> defines) {
  const char* vertex = FindShaderSource(vertexName);
  const char* fragment = FindShaderSource(fragmentName);
  if (vertex == nullptr || fragment == nullptr) {
    error =
        "no embedded shader named " + std::string(vertex == nullptr ? vertexName : fragmentName);
    return false;
  }
  if (defines.size() == 0) return Build(vertexName, vertex, fragmentName, fragment, error);
  // GLSL wants #version first: the defines go on the lines after it.
  std::string text(vertex);
  // With a text that starts "#version 300 es\n", the newline is at index 15 and the insertion
  // point is 16, so "#define SKINNED\n" becomes the second line. The fragment text gets no
  // defines.
  const size_t afterVersion =
      text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1;
  std::string lines;
  for (std::string_view name : defines) lines += "#define " + std::string(name) + "\n";
  text.insert(afterVersion, lines);
  return Build(vertexName, text.c_str(), fragmentName, fragment, error);
}

ShaderProgram::UniformFootprint ShaderProgram::Footprint() const {
  UniformFootprint footprint;
  if (program_ == 0) return footprint;
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
    GLint block = -1, size = 0, type = 0;
    glGetActiveUniformsiv(program_, 1, &i, GL_UNIFORM_BLOCK_INDEX, &block);
    // Members of uniform blocks are skipped because their storage is counted by the block sizes
    // below.
    if (block != -1) continue;
    glGetActiveUniformsiv(program_, 1, &i, GL_UNIFORM_SIZE, &size);
    glGetActiveUniformsiv(program_, 1, &i, GL_UNIFORM_TYPE, &type);
    // A matrix takes one vector per column.
    int vectors = 1;
    switch (type) {
      case GL_FLOAT_MAT2:
      case GL_FLOAT_MAT2x3:
      case GL_FLOAT_MAT2x4:
        vectors = 2;
        break;
      case GL_FLOAT_MAT3:
      case GL_FLOAT_MAT3x2:
      case GL_FLOAT_MAT3x4:
        vectors = 3;
        break;
      case GL_FLOAT_MAT4:
      case GL_FLOAT_MAT4x2:
      case GL_FLOAT_MAT4x3:
        vectors = 4;
        break;
      default:
        break;
    }
    // The size is the array length, 1 for a plain uniform: a mat4 array of 3 adds 4 * 3 = 12
    // vectors, a lone float or sampler adds 1. Uniforms the linker dropped as inactive are not
    // listed, so they add nothing.
    footprint.defaultVectors += vectors * size;
  }
  GLint blocks = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  for (GLuint b = 0; b < static_cast<GLuint>(blocks); ++b) {
    GLint bytes = 0;
    glGetActiveUniformBlockiv(program_, b, GL_UNIFORM_BLOCK_DATA_SIZE, &bytes);
    footprint.blockBytes.push_back(bytes);
  }
  return footprint;
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(program_, name);
  // A missing name is cached as -1 too, so asking for it again costs no driver call.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace ink::gl
