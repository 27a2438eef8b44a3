/*
 * Builds triangle lists without indices: each corner is pushed as its own vertex with a position,
 * a normal and, once a colour has been set, a colour. Flat triangles, quads and placed primitives
 * all end in AddSmoothTriangle, which picks the corner order from the normals, so callers need not
 * care about winding. PrimitiveMesh fills a fresh builder with a unit shape, and AddShape pushes a
 * transformed copy of that shape into its own mesh.
 */
#include "engine/graphics/MeshBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

constexpr int kRoundSegments = 24;  // around a cylinder or a sphere
constexpr int kSphereRings = 12;    // pole to pole

// A zero vector gives straight up, where a division by its length would put NaN into the mesh.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

void BuildBox(MeshBuilder& b) {
  // Each face: its normal and two edge directions across it.
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // For axis 0, u runs along y and v along z; side 1 then gives the face centred on (0.5, 0, 0),
  // its corners at y and z of plus or minus 0.5.
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
    const glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
    for (float side : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * side;
      const glm::vec3 c = n * 0.5f;
      b.AddQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
}

// A ramp that rises from the bottom edge at z = -0.5 to full height at z = 0.5. It climbs 1 over a
// length of 1, hence the slope's normal along (0, 1, -1).
void BuildWedge(MeshBuilder& b) {
  const glm::vec3 backLeft{-0.5f, -0.5f, -0.5f}, backRight{0.5f, -0.5f, -0.5f};
  const glm::vec3 frontLeft{-0.5f, -0.5f, 0.5f}, frontRight{0.5f, -0.5f, 0.5f};
  const glm::vec3 topLeft{-0.5f, 0.5f, 0.5f}, topRight{0.5f, 0.5f, 0.5f};
  b.AddQuad(backLeft, backRight, frontRight, frontLeft, {0, -1, 0});
  b.AddQuad(frontLeft, frontRight, topRight, topLeft, {0, 0, 1});
  b.AddQuad(backLeft, backRight, topRight, topLeft, glm::normalize(glm::vec3(0, 1, -1)));
  b.AddTriangle(backLeft, frontLeft, topLeft, {-1, 0, 0});
  b.AddTriangle(backRight, frontRight, topRight, {1, 0, 0});
}

void BuildCylinder(MeshBuilder& b) {
  const glm::vec3 top{0.0f, 0.5f, 0.0f}, bottom{0.0f, -0.5f, 0.0f};
  // Each step adds two side triangles and one slice of each cap. The rims are not shared: side
  // corners carry normals pointing out from the axis, cap corners straight up or down, which keeps
  // the edge sharp.
  for (int i = 0; i < kRoundSegments; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kRoundSegments;
    const glm::vec3 n0{std::cos(a0), 0.0f, std::sin(a0)}, n1{std::cos(a1), 0.0f, std::sin(a1)};
    const glm::vec3 r0 = n0 * 0.5f, r1 = n1 * 0.5f;
    b.AddSmoothTriangle(r0 + bottom, r1 + bottom, r1 + top, n0, n1, n1);
    b.AddSmoothTriangle(r0 + bottom, r1 + top, r0 + top, n0, n1, n0);
    b.AddTriangle(top, r0 + top, r1 + top, {0, 1, 0});
    b.AddTriangle(bottom, r0 + bottom, r1 + bottom, {0, -1, 0});
  }
}

// A point on the sphere of radius 1, which is also the normal there; BuildSphere halves it to get
// the position. Ring 0 is the top pole.
glm::vec3 SpherePoint(int ring, int segment) {
  const float polar = glm::pi<float>() * static_cast<float>(ring) / kSphereRings;
  const float around = glm::two_pi<float>() * static_cast<float>(segment) / kRoundSegments;
  return {std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
}

// 12 rings of 24 cells with two triangles each, less one per cell in the two pole rings, make 528
// triangles.
void BuildSphere(MeshBuilder& b) {
  for (int ring = 0; ring < kSphereRings; ++ring) {
    for (int s = 0; s < kRoundSegments; ++s) {
      const glm::vec3 a = SpherePoint(ring, s), c = SpherePoint(ring + 1, s);
      const glm::vec3 bq = SpherePoint(ring, s + 1), d = SpherePoint(ring + 1, s + 1);
      // The rings at the poles have one point; only one triangle of each cell is whole there.
      if (ring > 0) b.AddSmoothTriangle(a * 0.5f, bq * 0.5f, d * 0.5f, a, bq, d);
      if (ring + 1 < kSphereRings) b.AddSmoothTriangle(a * 0.5f, d * 0.5f, c * 0.5f, a, d, c);
    }
  }
}

}  // namespace

MeshBuilder& MeshBuilder::SetColour(const glm::vec4& colour) {
  // Colours must match positions one to one, so the first call fills in white for the vertices
  // already pushed.
  if (!coloured_) {
    mesh_.colours.assign(mesh_.positions.size(), glm::vec4(1.0f));
    coloured_ = true;
  }
  colour_ = colour;
  return *this;
}

void MeshBuilder::Push(const glm::vec3& position, const glm::vec3& normal) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(normal);
  if (coloured_) mesh_.colours.push_back(colour_);
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& outward) {
  const glm::vec3 n = SafeNormalize(outward);
  AddSmoothTriangle(a, b, c, n, n, n);
}

void MeshBuilder::AddSmoothTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                    const glm::vec3& normalA, const glm::vec3& normalB,
                                    const glm::vec3& normalC) {
  const glm::vec3 facing = glm::cross(b - a, c - a);
  // Example: a (0,0,0), b (1,0,0), c (0,0,1) with normals up give a cross product of (0,-1,0), so
  // b and c swap places. Their normals must swap with them.
  const bool flip = glm::dot(facing, normalA + normalB + normalC) < 0.0f;
  Push(a, SafeNormalize(normalA));
  Push(flip ? c : b, SafeNormalize(flip ? normalC : normalB));
  Push(flip ? b : c, SafeNormalize(flip ? normalB : normalC));
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, const glm::vec3& outward) {
  // Split along the diagonal from a to c, which is why the corners must go round the quad in
  // order.
  AddTriangle(a, b, c, outward);
  AddTriangle(a, c, d, outward);
}

void MeshBuilder::AddShape(Shape shape, const glm::mat4& placement) {
  // A placement that flattens the shape leaves nothing to draw (and no normal matrix).
  if (glm::determinant(glm::mat3(placement)) == 0.0f) return;
  const MeshData unit = PrimitiveMesh(shape);
  // The inverse transpose keeps normals square to their faces under uneven scale. With y doubled,
  // the wedge's slope runs along (0,2,1) and its normal (0,1,-1) becomes (0,0.5,-1), still at
  // right angles; the plain matrix would give (0,2,-1).
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (std::size_t i = 0; i + 2 < unit.positions.size(); i += 3) {
    glm::vec3 p[3], n[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = glm::vec3(placement * glm::vec4(unit.positions[i + k], 1.0f));
      n[k] = normalMatrix * unit.normals[i + k];
    }
    // AddSmoothTriangle turns the corners round if a mirroring placement reversed them.
    AddSmoothTriangle(p[0], p[1], p[2], n[0], n[1], n[2]);
  }
}

void MeshBuilder::AddBox(const glm::vec3& centre, const glm::vec3& size) {
  AddShape(Shape::Box, glm::scale(glm::translate(glm::mat4(1.0f), centre), size));
}

MeshData PrimitiveMesh(Shape shape) {
  MeshBuilder builder;
  switch (shape) {
    case Shape::Box: BuildBox(builder); break;
    case Shape::Wedge: BuildWedge(builder); break;
    case Shape::Cylinder: BuildCylinder(builder); break;
    case Shape::Sphere: BuildSphere(builder); break;
    case Shape::Quad:
      builder.AddQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                      {0, 1, 0});
      break;
    // Has no built-in geometry, so the result is empty and AddShape adds nothing for it.
    case Shape::Mesh: break;
  }
  return builder.Take();
}

}  // namespace eng
