/*
 * Stores named meshes for one engine and hands out ids that are an entry's place in the list plus
 * one, so no mesh gets 0. Add checks a mesh before it touches the list. A known name keeps its id
 * and gets the new data with a raised revision, from which a holder of the id can tell that the
 * mesh changed.
 */
#include "engine/graphics/MeshLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/internal/EngineModules.h"

namespace eng {
namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const glm::vec4& v) { return Finite(glm::vec3(v)) && std::isfinite(v.w); }

}  // namespace

// Returns the first problem found, or empty text for a usable mesh. The counts come first, the
// longer walks over the data last.
std::string MeshProblem(const MeshData& mesh) {
  const std::size_t vertices = mesh.positions.size();
  if (mesh.normals.size() != vertices) {
    return std::to_string(vertices) + " positions but " + std::to_string(mesh.normals.size()) +
           " normals";
  }
  if (!mesh.colours.empty() && mesh.colours.size() != vertices) {
    return std::to_string(vertices) + " positions but " + std::to_string(mesh.colours.size()) +
           " colours";
  }
  // Without indices each vertex is a corner. With them only the index count must divide by three:
  // 4 vertices and 6 indices are two triangles.
  const std::size_t corners = mesh.indices.empty() ? vertices : mesh.indices.size();
  if (corners == 0) return "no triangles";
  if (corners % 3 != 0) return std::to_string(corners) + " corners do not make whole triangles";
  for (std::uint32_t index : mesh.indices) {
    if (index >= vertices) {
      return "index " + std::to_string(index) + " beyond the " + std::to_string(vertices) +
             " vertices";
    }
  }
  const bool finite = std::all_of(mesh.positions.begin(), mesh.positions.end(),
                                  [](const glm::vec3& v) { return Finite(v); }) &&
                      std::all_of(mesh.normals.begin(), mesh.normals.end(),
                                  [](const glm::vec3& v) { return Finite(v); }) &&
                      std::all_of(mesh.colours.begin(), mesh.colours.end(),
                                  [](const glm::vec4& v) { return Finite(v); });
  if (!finite) return "a coordinate is not a finite number";
  return {};
}

MeshLibrary& MeshLibrary::Of(Engine& engine) {
  Ref<MeshLibrary>& own = engine.Modules().meshes;
  // Reads as none before the first use and also if the library's object was destroyed; a new
  // library is then made.
  if (MeshLibrary* library = own.Get()) return *library;
  SceneObject& object = engine.CreateObject("MeshLibrary");
  // Without this a scene load would take the library's object with it.
  engine.KeepAcrossLoads(object);
  MeshLibrary& library = object.AddComponent<MeshLibrary>();
  own = Ref<MeshLibrary>(library);
  return library;
}

// Creates nothing, which lets it work on a const engine; the result may be null.
const MeshLibrary* MeshLibrary::OfIfAny(const Engine& engine) {
  return engine.Modules().meshes.Get();
}

MeshId MeshLibrary::Add(std::string_view name, MeshData mesh) {
  const std::string problem = MeshProblem(mesh);
  // A refused mesh leaves an entry already stored under that name as it was.
  if (!problem.empty()) {
    Log::Error("mesh \"" + std::string(name) + "\" refused: " + problem);
    return {};
  }
  const MeshId existing = Find(name);
  if (!existing.IsNone()) {
    Entry& entry = entries_[existing.value - 1];
    entry.mesh = std::move(mesh);
    ++entry.revision;
    return existing;
  }
  // Revisions start at 1, so the 0 that Revision returns for an unknown id matches no stored mesh.
  entries_.push_back(Entry{std::string(name), std::move(mesh), 1});
  // Read after the push, so the first mesh gets id 1.
  return MeshId{static_cast<std::uint32_t>(entries_.size())};
}

MeshId MeshLibrary::Find(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return MeshId{static_cast<std::uint32_t>(i + 1)};
  }
  return {};
}

const MeshLibrary::Entry* MeshLibrary::EntryOf(MeshId id) const {
  // Ids beyond the list are turned away here, so Get and Revision accept them.
  if (id.IsNone() || id.value > entries_.size()) return nullptr;
  return &entries_[id.value - 1];
}

const MeshData* MeshLibrary::Get(MeshId id) const {
  const Entry* entry = EntryOf(id);
  return entry ? &entry->mesh : nullptr;
}

std::uint32_t MeshLibrary::Revision(MeshId id) const {
  const Entry* entry = EntryOf(id);
  return entry ? entry->revision : 0;
}

}  // namespace eng
