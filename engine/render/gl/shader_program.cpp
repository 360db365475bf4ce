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
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
  return log;
}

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
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  uniforms_.clear();
  return true;
}

bool ShaderProgram::BuildEmbedded(std::string_view vertexName, std::string_view fragmentName,
                                  std::string& error) {
  const char* vertex = FindShaderSource(vertexName);
  const char* fragment = FindShaderSource(fragmentName);
  if (vertex == nullptr || fragment == nullptr) {
    error =
        "no embedded shader named " + std::string(vertex == nullptr ? vertexName : fragmentName);
    return false;
  }
  return Build(vertexName, vertex, fragmentName, fragment, error);
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace ink::gl
