#pragma once
// Draws the scene's mesh renderers from a camera: Lambert shading under the scene's light,
// fog towards the camera's clear colour, solids first, then see-through shapes from the
// farthest to the nearest, then added light (MeshRenderer::additive); shapes wholly outside
// the camera's view are left out. Primitives are uploaded once; library meshes when they
// first show up and again whenever their revision changes. Reused lists, so a warm frame
// allocates nothing.
//
// Shapes are drawn as instances: each one's placing and colour go into one buffer a frame,
// and the solids are sorted by mesh (then winding and shading), so that all the solid shapes
// of one mesh take one draw call; see-through ones keep their order, and only neighbours of
// one mesh share a call. The solids' order does not show: the depth test keeps the nearest,
// and no two solids of the scene lie in one plane (road markings lie above the road, in the
// road's own mesh).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/GlProgram.h"

namespace eng {
class Engine;
}

namespace render {

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(std::string& whyNot);
  // Clears the frame (to the camera's clear colour, or `noCameraColour` without a camera)
  // and draws the scene from `camera` if there is one.
  void Draw(const eng::Engine& engine, const eng::Camera* camera, glm::ivec2 framebuffer,
            const glm::vec4& noCameraColour);

  // How many shapes the last frame drew (tests, the overlay), and in how many draw calls.
  std::size_t DrawnCount() const { return drawn_; }
  std::size_t DrawCalls() const { return drawCalls_; }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei count = 0;
    bool indexed = false;
    std::uint32_t revision = 0;
    glm::vec3 centre{0.0f};  // a sphere holding every vertex, in the mesh's own space
    float radius = 0.0f;
  };
  // One shape's own values, as the vertex shader reads them (iModel0.., iNormal0.., iColour).
  struct Instance {
    glm::vec4 model[4];
    glm::vec3 normal[3];
    glm::vec4 colour;
  };
  // A shape to draw this frame: its mesh and the state it needs, its instance, and for
  // see-through ones the depth they are sorted by.
  struct Shape {
    GLuint vao = 0;
    GLsizei count = 0;
    bool indexed = false;
    GLenum front = 0;
    float unlit = 0.0f;
    bool additive = false;
    std::uint32_t instance = 0;  // in collected_, which is in scene order
    float depth = 0.0f;
    // Shapes drawn in one call: one mesh, one winding, one shading.
    bool SameCall(const Shape& o) const {
      return vao == o.vao && front == o.front && unlit == o.unlit && additive == o.additive;
    }
  };

  void Upload(const eng::MeshData& data, GpuMesh& mesh);
  static void Release(GpuMesh& mesh);
  const GpuMesh* MeshFor(const eng::MeshRenderer& renderer, const eng::MeshLibrary* library);
  // Takes in a shape to draw this frame: false when there is nothing of it to see.
  bool Collect(const eng::MeshRenderer& renderer, const GpuMesh& mesh, const glm::mat4& model,
               Shape& shape);
  // Draws shapes [begin, end) of `shapes`, whose instances start at `first` in the buffer.
  void DrawRun(const Shape* begin, const Shape* end, std::size_t first);
  // Whether any of the mesh, placed by `model`, can be in the picture.
  bool InView(const glm::mat4& model, const GpuMesh& mesh) const;

  GlProgram program_;
  GLint viewProjection_ = -1, unlit_ = -1, additive_ = -1;
  GLint toLight_ = -1, lightColour_ = -1, ambient_ = -1, cameraPosition_ = -1;
  GLint fogColour_ = -1, fog_ = -1;
  GLuint instanceBuffer_ = 0;

  std::array<GpuMesh, 5> primitives_{};  // by eng::Shape, Box .. Sphere
  std::vector<GpuMesh> libraryMeshes_;   // by MeshId value - 1
  const eng::MeshLibrary* library_ = nullptr;
  std::vector<Instance> collected_;  // this frame's, in scene order
  std::vector<Instance> instances_;  // the same in draw order, as uploaded
  std::vector<Shape> solid_;
  std::vector<Shape> translucent_;
  std::array<glm::vec4, 6> planes_{};  // the frustum's, this frame
  // What the last call this frame set (none yet: values no shape has).
  struct DrawState {
    GLuint vao = 0;
    GLenum front = 0;
    float unlit = -1.0f;
    float additive = -1.0f;
  };
  DrawState state_;
  std::size_t drawn_ = 0;
  std::size_t drawCalls_ = 0;
};

}  // namespace render
