/*
 * Uploads a batch of quads and draws it with one program, where each vertex's mode picks a box
 * worked out from its shape numbers, a glyph, or a glyph's softer shadow read from the distance
 * atlas. Init must succeed before Draw: it builds the program, records the vertex layout and
 * uploads the atlas. EnsureQuads, called by both, keeps the index buffer long enough for the
 * batch; Draw refills the vertex buffer and sets the GL state it needs.
 */
#include "render/UiPass.h"

#include <cstddef>

namespace render {
namespace {

// Positions are pixels with y down. On a 1280 by 720 screen, pixel (0, 0) becomes (-1, -1) and
// then, with y turned over, (-1, 1): the top left corner.
const char* const kVertex = R"(#version 300 es
precision highp float;
uniform vec2 uScreenSize;
in vec2 aPosition;
in vec2 aUv;
in vec4 aColour;
in vec2 aLocal;
in vec4 aShape;
in float aMode;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec4 vShape;
out float vMode;
void main() {
  vUv = aUv;
  vColour = aColour;
  vLocal = aLocal;
  vShape = aShape;
  vMode = aMode;
  vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const kFragmentHead = R"(#version 300 es
precision highp float;
)";

// A box fades across shape.w units centred on its edge: distance 0 gives alpha 0.5, half of
// shape.w further in gives 1, as far out gives 0. For glyphs, fwidth fits the fade to the text's
// size on screen, and the 0.002 floor keeps smoothstep's two ends apart where the distance is
// flat.
const char* const kFragmentBody = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec4 vShape;
in float vMode;
out vec4 fragColour;

// Signed distance from a point to a box with rounded corners (negative inside).
float BoxDistance(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
  float alpha;
  if (vMode < 0.5) {
    float d = BoxDistance(vLocal, vShape.xy, vShape.z);
    alpha = clamp(0.5 - d / vShape.w, 0.0, 1.0);
  } else {
    float dist = texture(uAtlas, vUv).r;
    float w = max(fwidth(dist) * 0.7, 0.002);
    if (vMode < 1.5) {
      alpha = smoothstep(0.502 - w, 0.502 + w, dist);
    } else {
      alpha = smoothstep(0.38 - w * 2.0, 0.502 + w, dist);  // a shadow: softer and fuller
    }
  }
  fragColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

// Init sets up attributes 0 to 5 in this same order, so an entry moved here must move there too.
const char* const kAttributes[] = {"aPosition", "aUv",   "aColour", "aLocal",
                                   "aShape",    "aMode", nullptr};

}  // namespace

// GL deletes act on the current context, so the pass must go while its own is still current.
UiPass::~UiPass() {
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiPass::Init(const FontAtlas& font, std::string& whyNot) {
  const std::string fragment = std::string(kFragmentHead) + kFragmentBody;
  if (!program_.Build(kVertex, fragment.c_str(), kAttributes, whyNot)) return false;
  screenSize_ = program_.Uniform("uScreenSize");
  atlasUnit_ = program_.Uniform("uAtlas");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array remembers this binding, so it must be bound first; each attribute pointer
  // below likewise remembers the vertex buffer bound now.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const GLsizei stride = sizeof(UiVertex);
  const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, colour));
  attribute(3, 2, offsetof(UiVertex, local));
  attribute(4, 4, offsetof(UiVertex, shape));
  attribute(5, 1, offsetof(UiVertex, mode));
  glBindVertexArray(0);

  // The atlas: one channel of distance, mipmapped for small text.
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are packed bytes. With the default alignment of 4, a row 510 wide would be read as 512
  // bytes and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Without a font the atlas is a single texel of distance 0, which both glyph modes turn into
  // alpha 0.
  const std::uint8_t blank = 0;
  const bool loaded = font.Loaded();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, loaded ? font.Width() : 1, loaded ? font.Height() : 1, 0,
               GL_RED, GL_UNSIGNED_BYTE, loaded ? font.Pixels().data() : &blank);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  EnsureQuads(256);
  return true;
}

void UiPass::EnsureQuads(std::size_t quads) {
  if (quads <= quadCapacity_) return;
  // Doubling keeps rebuilds rare: 300 quads take 256 to 512, which is 3072 indices.
  std::size_t capacity = quadCapacity_ ? quadCapacity_ : 256;
  while (capacity < quads) capacity *= 2;
  indices_.resize(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    const auto base = static_cast<GLuint>(q * 4);
    // Two triangles share the diagonal from corner 0 to corner 2, so quad 1 gives 4, 5, 6, 4, 6,
    // 7.
    const GLuint pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    for (int k = 0; k < 6; ++k) indices_[q * 6 + static_cast<std::size_t>(k)] = pattern[k];
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(GLuint)),
               indices_.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  quadCapacity_ = capacity;
}

void UiPass::Draw(const UiBatch& batch, glm::ivec2 framebuffer) {
  const std::size_t quads = batch.QuadCount();
  if (quads == 0 || framebuffer.x <= 0 || framebuffer.y <= 0) return;
  EnsureQuads(quads);
  const auto bytes = batch.Vertices().size() * sizeof(UiVertex);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // New storage is twice what is needed now, so a slowly growing batch does not reallocate each
  // frame. The buffer keeps its name, so the attribute pointers stay valid.
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.Vertices().data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.Id());
  glUniform2f(screenSize_, static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(atlasUnit_, 0);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  // Depth test and culling stay off after this, so a pass that needs them must enable them itself.
  glDisable(GL_BLEND);
}

}  // namespace render
