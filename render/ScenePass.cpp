/*
 * Draws the shapes one camera sees as instanced, lit and fogged triangles. Init builds the program
 * and uploads the primitives, and must succeed before Draw. Draw turns each visible renderer into
 * a Shape, which says what call it needs, and an Instance, which holds what varies within a call;
 * it sorts the shapes, uploads the instances in that order and lets DrawRun issue one call for
 * neighbours that match. MeshFor uploads library meshes on demand. state_ mirrors the GL state so
 * that DrawRun can skip repeats, and must be corrected wherever other code changes that state.
 */
#include "render/ScenePass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/graphics/MeshBuilder.h"

namespace render {
namespace {

// The text starts right after the bracket because #version has to be on a shader's first line.
// Fragment shaders have no default float precision, hence the second line.
const char* const kHead = R"(#version 300 es
precision highp float;
)";

// Each shape is an instance: its placing, its normals' matrix and its colour come with it.
// The colour turns linear once per vertex, not per fragment: every triangle of a mesh has one
// colour on its three vertices (MeshBuilder), so the result is the same.
const char* const kVertexBody = R"(
uniform mat4 uViewProjection;
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColour;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec3 iNormal0;
in vec3 iNormal1;
in vec3 iNormal2;
in vec4 iColour;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vAlbedo;  // linear, and the alpha
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vec4 base = iColour * aColour;
  vAlbedo = vec4(ToLinear(base.rgb), base.a);
  gl_Position = uViewProjection * world;
}
)";

// Light and fog are worked out in linear terms and turned to screen colours at the end; alpha
// passes through. The normal is normalised again because interpolation and the normal matrix
// change its length. With fog from 10 to 30, a point 15 away is a quarter fogged. uFog's end must
// exceed its start, which Draw sees to.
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
  // The straight piece near black and the power curve above it meet at 0.04045.
  return c < 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The planes of the view's frustum (inward normals, normalised), from its view-projection.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm stores columns, m[column][row], so a row is gathered across all four.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. Written as w +
  // x >= 0 and w - x >= 0, each bound becomes a sum or difference of rows.
  std::array<glm::vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                     row3 - row1, row3 + row2, row3 - row2};
  // With a normal of length 1, the plane equation gives a distance in world units, which InView
  // compares with a radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// The place in this list is the attribute's location: Upload fills 0 to 2, DrawRun points 3 to 10.
// A change of order must be made in both. The null ends the list for GlProgram::Build.
const char* const kAttributes[] = {"aPosition", "aNormal",  "aColour", "iModel0",
                                   "iModel1",   "iModel2",  "iModel3", "iNormal0",
                                   "iNormal1",  "iNormal2", "iColour", nullptr};
// From here on: the model's columns at 3 to 6, the normal matrix at 7 to 9, the colour at 10.
constexpr GLuint kFirstInstanceAttribute = 3;

// One vertex as it lies in the vertex buffer; Upload takes stride and offsets from this struct.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 colour;
};

}  // namespace

// Deletes GL objects, so the context must still be current.
ScenePass::~ScenePass() {
  for (GpuMesh& mesh : primitives_) Release(mesh);
  for (GpuMesh& mesh : libraryMeshes_) Release(mesh);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool ScenePass::Init(std::string& whyNot) {
  // The header comes first, then the colour functions, since GLSL needs them declared before the
  // bodies call them.
  const std::string vertex = std::string(kHead) + kGlslColourSpace + kVertexBody;
  const std::string fragment = std::string(kHead) + kGlslColourSpace + kFragmentBody;
  if (!program_.Build(vertex.c_str(), fragment.c_str(), kAttributes, whyNot)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  unlit_ = program_.Uniform("uUnlit");
  additive_ = program_.Uniform("uAdditive");
  toLight_ = program_.Uniform("uToLight");
  lightColour_ = program_.Uniform("uLightColour");
  ambient_ = program_.Uniform("uAmbient");
  cameraPosition_ = program_.Uniform("uCameraPosition");
  fogColour_ = program_.Uniform("uFogLinear");
  fog_ = program_.Uniform("uFog");
  glGenBuffers(1, &instanceBuffer_);
  // The slot in primitives_ is the eng::Shape value itself, and MeshFor looks shapes up the same
  // way.
  for (int shape = 0; shape < static_cast<int>(primitives_.size()); ++shape) {
    Upload(eng::PrimitiveMesh(static_cast<eng::Shape>(shape)),
           primitives_[static_cast<std::size_t>(shape)]);
  }
  return true;
}

// Resetting the struct zeroes the names, so releasing twice does nothing and a later Upload makes
// new objects.
void ScenePass::Release(GpuMesh& mesh) {
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  mesh = GpuMesh{};
}

// Fills the mesh's buffers, creating them the first time and reusing them after. Needs a normal
// for each position, and either no colours or one for each position.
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
  // Bound before the rest, because the attribute pointers and the index buffer binding are
  // recorded in the vertex array.
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // The pointer remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex
    // buffer must be bound by now.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 3, offsetof(Vertex, normal));
  attribute(2, 4, offsetof(Vertex, colour));
  // The instance's values advance once a shape; DrawRun points them into the frame's buffer.
  for (GLuint i = kFirstInstanceAttribute; i < kFirstInstanceAttribute + 8; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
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
  // Starts from a real vertex: from zero, a mesh spanning 5 to 7 would get a box from 0 to 7.
  if (!data.positions.empty()) low = high = data.positions.front();
  for (const glm::vec3& p : data.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  mesh.centre = (low + high) * 0.5f;
  mesh.radius = 0.0f;
  for (const glm::vec3& p : data.positions) {
    // A cube from -1 to 1 gets centre 0 and radius about 1.73.
    mesh.radius = std::max(mesh.radius, glm::length(p - mesh.centre));
  }
}

// Tests the mesh's sphere, moved into the world, against planes_, which Draw must have set for
// this camera. It errs towards drawing: a shape near a corner of the view can pass and still be
// out of sight.
bool ScenePass::InView(const glm::mat4& model, const GpuMesh& mesh) const {
  const glm::vec3 centre(model * glm::vec4(mesh.centre, 1.0f));
  // The sphere's image is within the largest stretch of the model's axes; their root sum
  // of squares is never less than it.
  const float stretch = std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                  glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                  glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
  // A uniform scale of 2 gives a stretch of about 3.46, so the sphere is larger than needed but
  // not too small.
  const float radius = mesh.radius * stretch;
  for (const glm::vec4& plane : planes_) {
    // Outside as soon as the whole sphere is behind one plane: with radius 2, a distance of -1
    // stays and -3 goes.
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

// Finds the GPU copy of a renderer's mesh, uploading it when needed, or null when there is nothing
// to draw. The pointer can dangle once a later call resizes libraryMeshes_, so use it before the
// next call.
const ScenePass::GpuMesh* ScenePass::MeshFor(const eng::MeshRenderer& renderer,
                                             const eng::MeshLibrary* library) {
  if (renderer.shape != eng::Shape::Mesh) {
    const auto index = static_cast<std::size_t>(renderer.shape);
    return index < primitives_.size() ? &primitives_[index] : nullptr;
  }
  if (!library || renderer.mesh.IsNone()) return nullptr;
  const eng::MeshData* data = library->Get(renderer.mesh);
  if (!data) return nullptr;
  // Ids count from 1, so id 1 has slot 0.
  const std::size_t index = renderer.mesh.value - 1;
  // Grows to the library's whole count at once, so several new meshes cost one resize.
  if (index >= libraryMeshes_.size()) libraryMeshes_.resize(library->Count());
  GpuMesh& mesh = libraryMeshes_[index];
  const std::uint32_t revision = library->Revision(renderer.mesh);
  // A mesh whose revision has moved on is uploaded again into the same GL objects.
  if (mesh.revision != revision) {
    Upload(*data, mesh);
    mesh.revision = revision;
  }
  return &mesh;
}

// Appends the renderer's Instance to collected_ and fills the Shape that refers to it. Leaves
// depth to Draw, which sets it for translucent shapes.
bool ScenePass::Collect(const eng::MeshRenderer& renderer, const GpuMesh& mesh,
                        const glm::mat4& model, Shape& shape) {
  const glm::mat3 linear(model);
  const float determinant = glm::determinant(linear);
  // Without a usable determinant the inverse below does not exist. Leaving before the append keeps
  // collected_ free of unused entries.
  if (determinant == 0.0f || !std::isfinite(determinant)) return false;  // flattened
  // The inverse transpose keeps normals upright under uneven scale. Scaling x by 2 turns the
  // tangent (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0), and their dot product is
  // still 0.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  Instance& instance = collected_.emplace_back();
  for (int c = 0; c < 4; ++c) instance.model[c] = model[c];
  for (int c = 0; c < 3; ++c) instance.normal[c] = normalMatrix[c];
  instance.colour = renderer.FinalColour();
  shape.vao = mesh.vao;
  shape.count = mesh.count;
  shape.indexed = mesh.indexed;
  // A mirroring transform turns the triangles' winding round.
  shape.front = determinant > 0.0f ? GL_CW : GL_CCW;
  shape.unlit = renderer.unlit ? 1.0f : 0.0f;
  shape.additive = renderer.additive;
  // An index rather than a pointer, because collected_ may move as it grows. It also records the
  // scene order for the solids' sort.
  shape.instance = static_cast<std::uint32_t>(collected_.size() - 1);
  return true;
}

// Draws the shapes from begin to end with one instanced call. They must agree in all that the call
// shares, since the state is taken from the first, and their instances must lie side by side in
// the buffer from `first` on.
void ScenePass::DrawRun(const Shape* begin, const Shape* end, std::size_t first) {
  const Shape& s = *begin;
  // Each assignment inside a call updates GL and its mirror together, so the two cannot drift
  // apart here.
  if (s.front != state_.front) glFrontFace(state_.front = s.front);
  if (s.unlit != state_.unlit) glUniform1f(unlit_, state_.unlit = s.unlit);
  const float additive = s.additive ? 1.0f : 0.0f;
  if (additive != state_.additive) glUniform1f(additive_, state_.additive = additive);
  // The vertex array must be bound before the pointers below are set, as it is what stores them.
  if (s.vao != state_.vao) glBindVertexArray(state_.vao = s.vao);
  // The instances' values from `first` on, in the frame's buffer (bound before the first run;
  // a vertex array keeps the pointers it was given).
  const std::size_t at = first * sizeof(Instance);
  const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(at + offset));
  };
  for (GLuint c = 0; c < 4; ++c) {
    attribute(kFirstInstanceAttribute + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
  }
  for (GLuint c = 0; c < 3; ++c) {
    attribute(kFirstInstanceAttribute + 4 + c, 3,
              offsetof(Instance, normal) + c * sizeof(glm::vec3));
  }
  attribute(kFirstInstanceAttribute + 7, 4, offsetof(Instance, colour));
  const auto n = static_cast<GLsizei>(end - begin);
  if (s.indexed) {
    glDrawElementsInstanced(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr, n);
  } else {
    glDrawArraysInstanced(GL_TRIANGLES, 0, s.count, n);
  }
  // A run of three adds three shapes but one call.
  drawn_ += static_cast<std::size_t>(n);
  ++drawCalls_;
}

void ScenePass::Draw(const eng::Engine& engine, const eng::Camera* camera, glm::ivec2 framebuffer,
                     const glm::vec4& noCameraColour) {
  drawn_ = 0;
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  const glm::vec4 clear = camera ? camera->clearColour : noCameraColour;
  // glClear obeys the depth mask, so with writing off the old depths would stay.
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The picture is already cleared by now; a height of zero must not reach the aspect division
  // below.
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
  // Taken from view and projection without a model matrix, so the planes are in world space, where
  // InView puts its spheres.
  planes_ = FrustumPlanes(viewProjection);
  const glm::vec3 eye = camera->GetTransform().Position();
  const eng::Lighting lighting = eng::ActiveLighting(engine);
  // The shader wants the direction towards the light, hence the minus. A zero direction cannot be
  // normalised, so it counts as light from straight above: toLight becomes (0, 1, 0).
  const glm::vec3 toLight = -glm::normalize(
      glm::length(lighting.direction) > 0.0f ? lighting.direction : glm::vec3(0.0f, -1.0f, 0.0f));
  const bool fog = camera->fogEnd > camera->fogStart;

  // glUniform calls act on the program in use, so this comes before them.
  glUseProgram(program_.Id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3f(toLight_, toLight.x, toLight.y, toLight.z);
  glUniform3f(lightColour_, lighting.colour.r, lighting.colour.g, lighting.colour.b);
  glUniform3f(ambient_, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
  glUniform3f(cameraPosition_, eye.x, eye.y, eye.z);
  // Fog takes the clear colour, so a fully fogged shape fades into the background. It is sent as
  // linear because the shader turns the mix back with ToScreen.
  glUniform3f(fogColour_, ToLinear(camera->clearColour.r), ToLinear(camera->clearColour.g),
              ToLinear(camera->clearColour.b));
  // Without fog the range starts so far out that the shader's fraction clamps to 0: about (0 -
  // 1e30) / 1e30 = -1.
  glUniform2f(fog_, fog ? camera->fogStart : 1e30f, fog ? camera->fogEnd : 2e30f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // DrawRun skips state it believes is set, so the mirror starts afresh each frame, before any
  // run.
  state_ = DrawState{};
  drawCalls_ = 0;
  collected_.clear();
  solid_.clear();
  translucent_.clear();
  for (const eng::Component* drawn : engine.Drawn()) {
    // Only mesh renderers are drawn (kDrawn).
    const auto* renderer = static_cast<const eng::MeshRenderer*>(drawn);
    if (!renderer->ShouldDraw()) continue;
    const float alpha = renderer->FinalColour().a;
    // Written this way round so that a NaN alpha is skipped too.
    if (!(alpha > 0.0f)) continue;
    const GpuMesh* mesh = MeshFor(*renderer, library);
    if (!mesh || mesh->count == 0) continue;
    const glm::mat4 model = renderer->WorldMatrix();
    if (!InView(model, *mesh)) continue;  // wholly outside the picture
    Shape shape;
    if (!Collect(*renderer, *mesh, model, shape)) continue;
    // The renderer's own alpha decides, not that of the mesh's vertex colours.
    if (alpha < 1.0f || renderer->additive) {
      // The view-space z of the shape's origin, so large shapes are ordered by their origins and
      // not by their nearest points.
      shape.depth = (view * model[3]).z;
      translucent_.push_back(shape);
    } else {
      solid_.push_back(shape);
    }
  }
  // Solids by mesh, winding and shading, each run in scene order.
  std::sort(solid_.begin(), solid_.end(), [](const Shape& a, const Shape& b) {
    if (a.vao != b.vao) return a.vao < b.vao;
    if (a.front != b.front) return a.front < b.front;
    if (a.unlit != b.unlit) return a.unlit < b.unlit;
    // std::sort is not stable, so the instance number settles ties and keeps the scene order.
    return a.instance < b.instance;
  });
  // See-through shapes from the farthest to the nearest, then the added light (in any
  // order: adding commutes).
  std::sort(translucent_.begin(), translucent_.end(), [](const Shape& a, const Shape& b) {
    // When the two differ, a goes first exactly if b is the additive one.
    if (a.additive != b.additive) return b.additive;
    return a.depth > b.depth;
  });
  // The instances in the order they are drawn, in one buffer for the frame.
  instances_.clear();
  // Solids, then translucent shapes: the same order as the drawRuns calls below, which find
  // instances by position alone.
  for (const Shape& shape : solid_) instances_.push_back(collected_[shape.instance]);
  for (const Shape& shape : translucent_) instances_.push_back(collected_[shape.instance]);
  // Stays bound through all the runs, since DrawRun's pointers refer to whichever buffer is bound.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);

  // Runs of shapes that share a call, from `first` in the buffer on.
  std::size_t first = 0;
  const auto drawRuns = [&](const std::vector<Shape>& shapes, const auto& startAdding) {
    for (std::size_t i = 0; i < shapes.size();) {
      // Joins neighbours alone, so the sorted order holds: meshes A A B A take three calls, of 2,
      // 1 and 1 shapes.
      std::size_t end = i + 1;
      while (end < shapes.size() && shapes[end].SameCall(shapes[i])) ++end;
      startAdding(shapes[i]);
      DrawRun(shapes.data() + i, shapes.data() + end, first + i);
      i = end;
    }
    // After three solids the translucent shapes start at instance 3.
    first += shapes.size();
  };
  drawRuns(solid_, [](const Shape&) {});
  if (!translucent_.empty()) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent shapes are still hidden by nearer solids, but write no depth and so do not hide
    // one another.
    glDepthMask(GL_FALSE);
    bool adding = false;
    drawRuns(translucent_, [&adding](const Shape& shape) {
      if (shape.additive && !adding) {
        // Adds the colour times its alpha and leaves the target's alpha alone. One switch is
        // enough because the sort puts additive shapes last.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        adding = true;
      }
    });
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Unbound so that later index buffer bindings do not land in a mesh's vertex array.
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace render
