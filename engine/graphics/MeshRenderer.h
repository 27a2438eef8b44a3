#pragma once
// Draws one shape on its object: a primitive or a mesh of the engine's MeshLibrary, in a
// colour, lit by the scene's light and faded by the camera's fog. Plain data that the game
// and the scene set; the renderer only reads it.
//
// Colours are RGBA 0..1 as they show on the screen (sRGB), the same as the UI's: a face lit
// head-on by a white light of strength 1 shows its colour as given. The shading itself is
// worked out in linear light.
//
// Units and axes are the scene's: scene units, +x right, +y up, +z forward. The primitives
// fill a unit cube centred on the origin before `size` and `centre` place them:
//   Box       the cube itself, edges of 1 along x, y and z
//   Cylinder  upright along y, diameter 1 (x and z), height 1
//   Wedge     a ramp: the floor (y = -0.5) is whole, the top slopes from the back bottom edge
//             (z = -0.5, y = -0.5) up to the front top edge (z = +0.5, y = +0.5), so
//             something moving along +z climbs it
//   Quad      flat in the x-z plane at y = 0, facing up (+y), edges of 1 (ground, road)
//   Sphere    diameter 1
//   Mesh      the library mesh `mesh` in its own coordinates (a `size` of 1 leaves it as made)
//
// A mesh's vertex colours multiply `colour`, alpha too: a beam can fade along its length.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshLibrary.h"

namespace eng {

enum class Shape : std::uint8_t { Box, Cylinder, Wedge, Quad, Sphere, Mesh };

class MeshRenderer : public Component {
 public:
  // The engine lists the enabled ones on active objects for the renderer (Engine::Drawn).
  static constexpr bool kDrawn = true;

  Shape shape = Shape::Box;
  MeshId mesh;             // Shape::Mesh: which mesh of the engine's library
  glm::vec3 size{1.0f};    // the shape's extent along local x, y, z (before the object's scale)
  glm::vec3 centre{0.0f};  // where the shape's centre sits in the object's local space
  glm::vec4 colour{1.0f};  // RGBA as shown; alpha below 1 draws see-through, after the solids
  std::shared_ptr<Material> material;  // when set, its colour multiplies `colour`
  bool visible = true;                 // drawn only while visible, enabled and on an active object
  bool unlit = false;  // glowing things (lights, streaks): no shading, fog still applies
  // Light and air (beams, streaks, trails): the colour, times its alpha, adds to what is
  // behind it instead of covering it, drawn after the solids; fog fades it to nothing.
  bool additive = false;

  // The shape's unit cube to the object's local space: centre, then size.
  glm::mat4 ShapeMatrix() const;
  // The shape's unit cube to the world: the object's world pose times ShapeMatrix().
  glm::mat4 WorldMatrix() const;
  // `colour` times the material's colour.
  glm::vec4 FinalColour() const;
  // Visible, enabled and on an active object.
  bool ShouldDraw() const { return visible && IsActiveAndEnabled(); }
};

}  // namespace eng
