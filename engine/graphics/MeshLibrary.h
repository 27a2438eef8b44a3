#pragma once
// Meshes made by content code (a bike's body, a car's cab, a road segment), registered once
// under a name and drawn by any MeshRenderer that names their id. One library per engine,
// kept across scene loads like the UI system.
//
// A mesh is a list of triangles in the object's local space (scene units, +x right, +y up,
// +z forward). A triangle (a, b, c) faces the way cross(b - a, c - a) points: that side is
// its front, drawn; its back is culled. Normals point the same way, out of the solid.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Engine;

// A mesh of the library; all-zero means none.
struct MeshId {
  std::uint32_t value = 0;

  bool IsNone() const { return value == 0; }
  friend bool operator==(MeshId a, MeshId b) { return a.value == b.value; }
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, unit length
  std::vector<glm::vec4> colours;  // empty, or one per position (RGBA, times the renderer's)
  // Three per triangle, into the lists above; empty: every three positions are a triangle.
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const {
    return (indices.empty() ? positions.size() : indices.size()) / 3;
  }
};

// What is wrong with a mesh (empty when nothing): no triangles, lists of different lengths,
// a triangle count that is not whole, an index beyond the vertices, a coordinate that is not
// a finite number.
std::string MeshProblem(const MeshData& mesh);

class MeshLibrary final : public Component {
 public:
  // The engine's library, made on first use (on an object "MeshLibrary" kept across scene
  // loads, living as long as the engine).
  static MeshLibrary& Of(Engine& engine);
  // The engine's library if it has been made, else none (the renderer asks this way).
  static const MeshLibrary* OfIfAny(const Engine& engine);

  // Registers `mesh` under `name`, or replaces the mesh of that name (same id, new revision).
  // A mesh with a problem is refused: an error in the log, and none (a replaced mesh stays
  // as it was).
  MeshId Add(std::string_view name, MeshData mesh);
  // The id registered under `name`, or none.
  MeshId Find(std::string_view name) const;
  // The mesh, or nullptr for none or an id this library did not give. Good until the next Add.
  const MeshData* Get(MeshId id) const;
  // Counts up each time the mesh is replaced, so a renderer knows to upload it again; 0 for
  // an unknown id.
  std::uint32_t Revision(MeshId id) const;
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    MeshData mesh;
    std::uint32_t revision = 1;
  };
  const Entry* EntryOf(MeshId id) const;

  std::vector<Entry> entries_;
};

}  // namespace eng
