#pragma once
// A linked shader program from GLSL ES 3.00 sources, with its uniforms looked up once.

#include <string>

#include "render/Gl.h"

namespace render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's message when that fails. Attribute i of
  // `attributes` (a null-terminated list) is bound to location i.
  bool Build(const char* vertexSource, const char* fragmentSource, const char* const* attributes,
             std::string& whyNot);
  GLuint Id() const { return program_; }
  // The location of a uniform (-1 if the program has none of that name, which GL ignores).
  GLint Uniform(const char* name) const;

 private:
  GLuint program_ = 0;
};

// GLSL for light that is worked out in linear terms: colours as shown on the screen (sRGB)
// to linear light (ToLinear) and back (ToScreen).
extern const char* const kGlslColourSpace;

}  // namespace render
