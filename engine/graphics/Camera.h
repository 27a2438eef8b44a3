#pragma once
// A camera: what the renderer draws the scene from. Plain data that the game and the scene
// set; the renderer only reads it.
//
// Units and axes are the scene's: scene units, +x right, +y up, +z forward (a left-handed
// world, see Transform.h). A camera looks along its object's +z with +y up. The matrices
// below map the world to OpenGL's clip space without mirroring anything: the view matrix is
// the inverse of the camera's world pose (eye space keeps +z forward), and the projection is
// a left-handed perspective that sends +z forward to depth -1 (near) .. +1 (far). Because no
// axis is flipped, a triangle whose front faces the viewer appears clockwise on the screen
// (see MeshLibrary.h for the winding of front faces).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Engine;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, in degrees
  float nearClip = 0.3f;      // scene units, > 0
  float farClip = 1000.0f;    // scene units, > nearClip
  // What the screen is cleared to (RGBA as shown); distant things fade into it (fog).
  glm::vec4 clearColour{0.45f, 0.62f, 0.85f, 1.0f};
  // Fog: things at fogStart from the camera and nearer have their own colour, at fogEnd and
  // beyond the clear colour. fogEnd <= fogStart turns fog off.
  float fogStart = 120.0f;
  float fogEnd = 600.0f;
  // Of several cameras that could draw, the highest depth wins.
  int depth = 0;
  // Moves the picture on the screen without turning the camera: the point it looks at is
  // drawn this far from the screen's middle, in halves of the screen (x right, y up; 0, 0:
  // the middle; 1, 0: the right edge). Lets a view sit beside a panel.
  glm::vec2 lensShift{0.0f};

  // World to eye space (eye space: +x right, +y up, +z forward).
  glm::mat4 ViewMatrix() const;
  // Eye space to clip space for a screen of this width / height. Degenerate values (a zero
  // aspect, near >= far, a field of view outside (0, 180)) are replaced by sane ones, so the
  // matrix is always invertible.
  glm::mat4 ProjectionMatrix(float aspect) const;
};

// The camera that draws: of the enabled cameras on active objects, the one with the highest
// depth; on equal depth the one that came alive first. None when there is none. `scratch`
// is a buffer the caller keeps, so a renderer asking every frame allocates nothing.
const Camera* FindActiveCamera(const Engine& engine, std::vector<const Camera*>& scratch);
const Camera* FindActiveCamera(const Engine& engine);

}  // namespace eng
