/*
 * Turns shader sources into a linked GL program and reports failures with the driver's log. Build
 * compiles both stages through Compile, fixes the attribute locations and links. A failed link
 * leaves program_ at 0, the value that Uniform and the destructor check for. Building, lookup and
 * destruction need the GL context to be current.
 */
#include "render/GlProgram.h"

#include <vector>

namespace render {
namespace {

GLuint Compile(GLenum type, const char* source, std::string& whyNot) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so the log reads as an empty string when the driver gives none.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  whyNot = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// Has no #version line, so it goes after a shader's header and before the code that calls it. A
// shown 0.5 becomes about 0.214 in linear light.
const char* const kGlslColourSpace = R"(
vec3 ToLinear(vec3 shown) {
  vec3 c = clamp(shown, 0.0, 1.0);
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
vec3 ToScreen(vec3 linear) {
  vec3 c = clamp(linear, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
)";

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource,
                      const char* const* attributes, std::string& whyNot) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, whyNot);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, whyNot);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  for (GLuint i = 0; attributes && attributes[i]; ++i) {
    // A location takes effect at the next link, so it is bound before glLinkProgram.
    glBindAttribLocation(program_, i, attributes[i]);
  }
  glLinkProgram(program_);
  // Attached shaders are merely marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
  whyNot = std::string("shader link: ") + log.data();
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

GLint GlProgram::Uniform(const char* name) const {
  return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace render
