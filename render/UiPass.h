#pragma once
// Draws a UiBatch over the frame in one draw call: the font atlas as a texture, boxes and
// glyphs shaded by one program. Its buffers only grow, so a warm frame allocates nothing.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/UiBatch.h"

namespace render {

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Needs a current GL context. `font` may be empty (not loaded): glyphs then draw nothing.
  bool Init(const FontAtlas& font, std::string& whyNot);
  void Draw(const UiBatch& batch, glm::ivec2 framebuffer);

 private:
  void EnsureQuads(std::size_t quads);

  GlProgram program_;
  GLint screenSize_ = -1;
  GLint atlasUnit_ = -1;
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint atlas_ = 0;
  std::size_t vertexCapacity_ = 0;  // bytes
  std::size_t quadCapacity_ = 0;    // quads the index buffer covers
  std::vector<GLuint> indices_;
};

}  // namespace render
