#pragma once
// Draws the scene's mesh renderers from a camera: Lambert shading under the scene's light,
// fog towards the camera's clear colour, solids first, then see-through shapes from the
// farthest to the nearest, then added light (MeshRenderer::additive); shapes wholly outside
// the camera's view are left out. Primitives are uploaded once; library meshes when they
// first show up and again whenever their revision changes. Reused lists, so a warm frame
// allocates nothing.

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

  // How many shapes the last frame drew (tests, the overlay).
  std::size_t DrawnCount() const { return drawn_; }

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
  struct Translucent {
    const eng::MeshRenderer* renderer;
    float depth;
  };

  void Upload(const eng::MeshData& data, GpuMesh& mesh);
  static void Release(GpuMesh& mesh);
  const GpuMesh* MeshFor(const eng::MeshRenderer& renderer, const eng::MeshLibrary* library);
  void DrawOne(const eng::MeshRenderer& renderer, const GpuMesh& mesh, const glm::mat4& model);
  // Whether any of the mesh, placed by `model`, can be in the picture.
  bool InView(const glm::mat4& model, const GpuMesh& mesh) const;

  GlProgram program_;
  GLint viewProjection_ = -1, model_ = -1, normalMatrix_ = -1, colour_ = -1, unlit_ = -1;
  GLint additive_ = -1;
  GLint toLight_ = -1, lightColour_ = -1, ambient_ = -1, cameraPosition_ = -1;
  GLint fogColour_ = -1, fog_ = -1;

  std::array<GpuMesh, 5> primitives_{};  // by eng::Shape, Box .. Sphere
  std::vector<GpuMesh> libraryMeshes_;   // by MeshId value - 1
  const eng::MeshLibrary* library_ = nullptr;
  std::vector<Translucent> translucent_;
  std::array<glm::vec4, 6> planes_{};  // the frustum's, this frame
  // What the last shape drawn this frame set (none yet: values no shape has).
  struct DrawState {
    GLuint vao = 0;
    GLenum front = 0;
    glm::vec4 colour{-1.0f};
    float unlit = -1.0f;
    float additive = -1.0f;
  };
  DrawState state_;
  std::size_t drawn_ = 0;
};

}  // namespace render
