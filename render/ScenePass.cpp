#include "render/ScenePass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/graphics/MeshBuilder.h"

namespace render {
namespace {

const char* const kHead = R"(#version 300 es
precision highp float;
)";

// The colour turns linear once per vertex, not per fragment: every triangle of a mesh has one
// colour on its three vertices (MeshBuilder), so the result is the same.
const char* const kVertexBody = R"(
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColour;
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColour;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vAlbedo;  // linear, and the alpha
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vec4 base = uColour * aColour;
  vAlbedo = vec4(ToLinear(base.rgb), base.a);
  gl_Position = uViewProjection * world;
}
)";

const char* const kFragmentBody = R"(
uniform float uUnlit;
uniform float uAdditive;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogLinear;  // the fog's colour, linear
uniform vec2 uFog;  // start, end
in vec3 vWorld;
in vec3 vNormal;
in vec4 vAlbedo;
out vec4 fragColour;
void main() {
  vec3 albedo = vAlbedo.rgb;
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 lit = mix(albedo * (uAmbient + uLightColour * diffuse), albedo, uUnlit);
  float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  // Added light fades into the fog; everything else takes the fog's colour.
  vec3 shown = uAdditive > 0.5 ? lit * (1.0 - fog) : mix(lit, uFogLinear, fog);
  fragColour = vec4(ToScreen(shown), vAlbedo.a);
}
)";

// The same curve as the shaders' ToLinear, for a colour that is the same all frame.
float ToLinear(float shown) {
  const float c = std::clamp(shown, 0.0f, 1.0f);
  return c < 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The planes of the view's frustum (inward normals, normalised), from its view-projection.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                     row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

const char* const kAttributes[] = {"aPosition", "aNormal", "aColour", nullptr};

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 colour;
};

}  // namespace

ScenePass::~ScenePass() {
  for (GpuMesh& mesh : primitives_) Release(mesh);
  for (GpuMesh& mesh : libraryMeshes_) Release(mesh);
}

bool ScenePass::Init(std::string& whyNot) {
  const std::string vertex = std::string(kHead) + kGlslColourSpace + kVertexBody;
  const std::string fragment = std::string(kHead) + kGlslColourSpace + kFragmentBody;
  if (!program_.Build(vertex.c_str(), fragment.c_str(), kAttributes, whyNot)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  model_ = program_.Uniform("uModel");
  normalMatrix_ = program_.Uniform("uNormalMatrix");
  colour_ = program_.Uniform("uColour");
  unlit_ = program_.Uniform("uUnlit");
  additive_ = program_.Uniform("uAdditive");
  toLight_ = program_.Uniform("uToLight");
  lightColour_ = program_.Uniform("uLightColour");
  ambient_ = program_.Uniform("uAmbient");
  cameraPosition_ = program_.Uniform("uCameraPosition");
  fogColour_ = program_.Uniform("uFogLinear");
  fog_ = program_.Uniform("uFog");
  for (int shape = 0; shape < static_cast<int>(primitives_.size()); ++shape) {
    Upload(eng::PrimitiveMesh(static_cast<eng::Shape>(shape)),
           primitives_[static_cast<std::size_t>(shape)]);
  }
  return true;
}

void ScenePass::Release(GpuMesh& mesh) {
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  mesh = GpuMesh{};
}

void ScenePass::Upload(const eng::MeshData& data, GpuMesh& mesh) {
  if (!mesh.vao) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
  }
  // Uncoloured meshes get white vertices: one vertex layout for every mesh.
  std::vector<Vertex> vertices(data.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = {data.positions[i], data.normals[i],
                   data.colours.empty() ? glm::vec4(1.0f) : data.colours[i]};
  }
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 3, offsetof(Vertex, normal));
  attribute(2, 4, offsetof(Vertex, colour));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  mesh.indexed = !data.indices.empty();
  if (mesh.indexed) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  state_.vao = 0;  // uploads come in the middle of a frame's drawing
  mesh.count = static_cast<GLsizei>(mesh.indexed ? data.indices.size() : data.positions.size());
  // A sphere round the mesh, for culling: the centre of its box, the farthest vertex.
  glm::vec3 low(0.0f), high(0.0f);
  if (!data.positions.empty()) low = high = data.positions.front();
  for (const glm::vec3& p : data.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  mesh.centre = (low + high) * 0.5f;
  mesh.radius = 0.0f;
  for (const glm::vec3& p : data.positions) {
    mesh.radius = std::max(mesh.radius, glm::length(p - mesh.centre));
  }
}

bool ScenePass::InView(const glm::mat4& model, const GpuMesh& mesh) const {
  const glm::vec3 centre(model * glm::vec4(mesh.centre, 1.0f));
  // The sphere's image is within the largest stretch of the model's axes; their root sum
  // of squares is never less than it.
  const float stretch = std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                  glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                  glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
  const float radius = mesh.radius * stretch;
  for (const glm::vec4& plane : planes_) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

const ScenePass::GpuMesh* ScenePass::MeshFor(const eng::MeshRenderer& renderer,
                                             const eng::MeshLibrary* library) {
  if (renderer.shape != eng::Shape::Mesh) {
    const auto index = static_cast<std::size_t>(renderer.shape);
    return index < primitives_.size() ? &primitives_[index] : nullptr;
  }
  if (!library || renderer.mesh.IsNone()) return nullptr;
  const eng::MeshData* data = library->Get(renderer.mesh);
  if (!data) return nullptr;
  const std::size_t index = renderer.mesh.value - 1;
  if (index >= libraryMeshes_.size()) libraryMeshes_.resize(library->Count());
  GpuMesh& mesh = libraryMeshes_[index];
  const std::uint32_t revision = library->Revision(renderer.mesh);
  if (mesh.revision != revision) {
    Upload(*data, mesh);
    mesh.revision = revision;
  }
  return &mesh;
}

void ScenePass::DrawOne(const eng::MeshRenderer& renderer, const GpuMesh& mesh,
                        const glm::mat4& model) {
  const glm::mat3 linear(model);
  const float determinant = glm::determinant(linear);
  if (determinant == 0.0f || !std::isfinite(determinant)) return;  // flattened: nothing to see
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  // A mirroring transform turns the triangles' winding round. State that stays as the last
  // shape left it is not set again: shapes of one mesh and one paint follow one another.
  const GLenum front = determinant > 0.0f ? GL_CW : GL_CCW;
  if (front != state_.front) glFrontFace(state_.front = front);
  glUniformMatrix4fv(model_, 1, GL_FALSE, &model[0][0]);
  glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, &normalMatrix[0][0]);
  const glm::vec4 colour = renderer.FinalColour();
  if (colour != state_.colour) {
    state_.colour = colour;
    glUniform4f(colour_, colour.r, colour.g, colour.b, colour.a);
  }
  const float unlit = renderer.unlit ? 1.0f : 0.0f;
  if (unlit != state_.unlit) glUniform1f(unlit_, state_.unlit = unlit);
  const float additive = renderer.additive ? 1.0f : 0.0f;
  if (additive != state_.additive) glUniform1f(additive_, state_.additive = additive);
  if (mesh.vao != state_.vao) glBindVertexArray(state_.vao = mesh.vao);
  if (mesh.indexed) {
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
  }
  ++drawn_;
}

void ScenePass::Draw(const eng::Engine& engine, const eng::Camera* camera,
                     glm::ivec2 framebuffer, const glm::vec4& noCameraColour) {
  drawn_ = 0;
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  const glm::vec4 clear = camera ? camera->clearColour : noCameraColour;
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera || framebuffer.x <= 0 || framebuffer.y <= 0) return;

  // A library replaced by another (a new engine) shares no ids with the old one.
  const eng::MeshLibrary* library = eng::MeshLibrary::OfIfAny(engine);
  if (library != library_) {
    for (GpuMesh& mesh : libraryMeshes_) Release(mesh);
    libraryMeshes_.clear();
    library_ = library;
  }

  const float aspect = static_cast<float>(framebuffer.x) / static_cast<float>(framebuffer.y);
  const glm::mat4 view = camera->ViewMatrix();
  const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * view;
  planes_ = FrustumPlanes(viewProjection);
  const glm::vec3 eye = camera->GetTransform().Position();
  const eng::Lighting lighting = eng::ActiveLighting(engine);
  const glm::vec3 toLight = -glm::normalize(glm::length(lighting.direction) > 0.0f
                                                ? lighting.direction
                                                : glm::vec3(0.0f, -1.0f, 0.0f));
  const bool fog = camera->fogEnd > camera->fogStart;

  glUseProgram(program_.Id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3f(toLight_, toLight.x, toLight.y, toLight.z);
  glUniform3f(lightColour_, lighting.colour.r, lighting.colour.g, lighting.colour.b);
  glUniform3f(ambient_, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
  glUniform3f(cameraPosition_, eye.x, eye.y, eye.z);
  glUniform3f(fogColour_, ToLinear(camera->clearColour.r), ToLinear(camera->clearColour.g),
              ToLinear(camera->clearColour.b));
  glUniform2f(fog_, fog ? camera->fogStart : 1e30f, fog ? camera->fogEnd : 2e30f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  state_ = DrawState{};
  translucent_.clear();
  for (const eng::Component* drawn : engine.Drawn()) {
    // Only mesh renderers are drawn (kDrawn).
    const auto* renderer = static_cast<const eng::MeshRenderer*>(drawn);
    if (!renderer->ShouldDraw()) continue;
    const float alpha = renderer->FinalColour().a;
    if (!(alpha > 0.0f)) continue;
    const GpuMesh* mesh = MeshFor(*renderer, library);
    if (!mesh || mesh->count == 0) continue;
    const glm::mat4 model = renderer->WorldMatrix();
    if (!InView(model, *mesh)) continue;  // wholly outside the picture
    if (alpha < 1.0f || renderer->additive) {
      translucent_.push_back({renderer, (view * model[3]).z});
      continue;
    }
    DrawOne(*renderer, *mesh, model);
  }

  if (!translucent_.empty()) {
    // See-through shapes from the farthest to the nearest, then the added light (in any
    // order: adding commutes).
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Translucent& a, const Translucent& b) {
                if (a.renderer->additive != b.renderer->additive) return b.renderer->additive;
                return a.depth > b.depth;
              });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    bool adding = false;
    for (const Translucent& t : translucent_) {
      if (t.renderer->additive && !adding) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        adding = true;
      }
      if (const GpuMesh* mesh = MeshFor(*t.renderer, library)) {
        DrawOne(*t.renderer, *mesh, t.renderer->WorldMatrix());
      }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace render
