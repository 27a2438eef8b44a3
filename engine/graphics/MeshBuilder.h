#pragma once
// Builds meshes for the MeshLibrary: triangles and quads facing a given way, whole
// primitives placed by a matrix, each vertex in the colour set last. Content code composes a
// car or a bike from a few boxes and wedges into one mesh this way; the renderer builds its
// primitives with it too, so both follow MeshLibrary.h's winding rule.

#include <glm/glm.hpp>

#include "engine/graphics/MeshLibrary.h"
#include "engine/graphics/MeshRenderer.h"

namespace eng {

class MeshBuilder {
 public:
  // The colour (RGBA as shown, MeshRenderer.h) of the vertices added from now on. A mesh
  // gets per-vertex colours once this is called; earlier vertices are white.
  MeshBuilder& SetColour(const glm::vec4& colour);

  // A flat triangle whose front faces `outward` (its corners in either order).
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   const glm::vec3& outward);
  // A triangle with a normal per corner (curved surfaces); it faces the way its normals point.
  void AddSmoothTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                         const glm::vec3& normalA, const glm::vec3& normalB,
                         const glm::vec3& normalC);
  // A flat quad, corners in order around it (either way round), facing `outward`.
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec3& outward);
  // A primitive (not Shape::Mesh) as MeshRenderer.h describes it, through `placement` (e.g.
  // translate * rotate * scale). A mirroring placement keeps the faces outward; a flattening
  // one (zero scale) adds nothing.
  void AddShape(Shape shape, const glm::mat4& placement);
  // A box by centre and edge lengths, axis-aligned.
  void AddBox(const glm::vec3& centre, const glm::vec3& size);

  const MeshData& Data() const { return mesh_; }
  MeshData Take() { return std::move(mesh_); }

 private:
  void Push(const glm::vec3& position, const glm::vec3& normal);

  MeshData mesh_;
  glm::vec4 colour_{1.0f};
  bool coloured_ = false;
};

// The mesh of a primitive in its unit cube (MeshRenderer.h); empty for Shape::Mesh.
MeshData PrimitiveMesh(Shape shape);

}  // namespace eng
