#include "content/ride/LightMeshes.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"

namespace content {
namespace {

// White vertices whose alpha shapes the glow, every triangle in both windings so that it
// shows from either side.
class GlowBuilder {
 public:
  void Vertex(const glm::vec3& position, float alpha) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back({0.0f, 1.0f, 0.0f});  // unlit: the normal plays no part
    mesh_.colours.push_back({1.0f, 1.0f, 1.0f, alpha});
  }
  // The triangle of the last vertices a, b, c (indices), both ways round.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    for (std::uint32_t i : {a, b, c, a, c, b}) mesh_.indices.push_back(i);
  }
  // The quad a, b, c, d (in order around it).
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(mesh_.positions.size()); }
  eng::MeshData Take() { return std::move(mesh_); }

  // A ribbon along z through `points` (z and alpha), `across` wide along `side`, its edges
  // fading to nothing.
  void Ribbon(const glm::vec3& centre, const glm::vec3& side, float across,
              const std::vector<glm::vec2>& points) {
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const glm::vec3 at = centre + glm::vec3(0.0f, 0.0f, points[i].x);
      const std::uint32_t first = Count();
      Vertex(at - side * (across / 2.0f), 0.0f);
      Vertex(at, points[i].y);
      Vertex(at + side * (across / 2.0f), 0.0f);
      if (i > 0) {
        Quad(previous, previous + 1, first + 1, first);
        Quad(previous + 1, previous + 2, first + 2, first + 1);
      }
      previous = first;
    }
  }

 private:
  eng::MeshData mesh_;
};

eng::MeshId Registered(eng::Engine& engine, const std::string& name,
                       const std::function<void(GlowBuilder&)>& build) {
  eng::MeshLibrary& library = eng::MeshLibrary::Of(engine);
  const eng::MeshId found = library.Find(name);
  if (!found.IsNone()) return found;
  GlowBuilder builder;
  build(builder);
  return library.Add(name, builder.Take());
}

}  // namespace

eng::MeshId BeamMesh(eng::Engine& engine) {
  return Registered(engine, "glow_beam", [](GlowBuilder& b) {
    constexpr int kAround = 12;
    // Rings along the cone: where (a share of its length) and how bright.
    constexpr std::array<glm::vec2, 4> kRings = {
        {{0.0f, 0.3f}, {0.2f, 0.35f}, {0.55f, 0.2f}, {1.0f, 0.0f}}};
    const float lamp = 0.1f;
    for (const glm::vec2& ring : kRings) {
      const float radius = lamp + (kBeamRadius - lamp) * ring.x;
      for (int i = 0; i < kAround; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kAround;
        // Flat, a fan more than a cone: a headlight lights the road, not the sky.
        b.Vertex({radius * std::cos(a), 0.2f * radius * std::sin(a), kBeamLength * ring.x},
                 ring.y);
      }
    }
    for (std::uint32_t r = 0; r + 1 < kRings.size(); ++r) {
      for (std::uint32_t i = 0; i < kAround; ++i) {
        const std::uint32_t next = (i + 1) % kAround;
        b.Quad(r * kAround + i, r * kAround + next, (r + 1) * kAround + next,
               (r + 1) * kAround + i);
      }
    }
  });
}

eng::MeshId AirStreakMesh(eng::Engine& engine) {
  return Registered(engine, "glow_air", [](GlowBuilder& b) {
    // Three streaks at different heights and lengths, each a cross of two ribbons so that it
    // shows from above and from the side.
    struct Streak {
      glm::vec3 centre;
      float length;
    };
    constexpr std::array<Streak, 3> kStreaks = {{{{0.3f, -0.35f, 0.0f}, 1.0f},
                                                 {{-0.25f, 0.05f, 0.1f}, 0.7f},
                                                 {{0.05f, 0.4f, -0.1f}, 0.8f}}};
    for (const Streak& s : kStreaks) {
      const float half = s.length / 2.0f;
      const std::vector<glm::vec2> along = {{-half, 0.0f}, {-0.2f * half, 1.0f}, {half, 0.0f}};
      b.Ribbon(s.centre, {1.0f, 0.0f, 0.0f}, 0.12f, along);
      b.Ribbon(s.centre, {0.0f, 1.0f, 0.0f}, 0.12f, along);
    }
  });
}

eng::MeshId TrailMesh(eng::Engine& engine) {
  return Registered(engine, "glow_trail", [](GlowBuilder& b) {
    b.Ribbon(glm::vec3(0.0f), {1.0f, 0.0f, 0.0f}, 1.0f,
             {{0.0f, 0.9f}, {-0.25f, 0.6f}, {-0.6f, 0.25f}, {-1.0f, 0.0f}});
  });
}

}  // namespace content
