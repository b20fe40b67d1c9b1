// The GL renderer: cameras, the opaque and transparent passes, the sky, the UI and read-back.
// Front faces are clockwise on screen: the engine is left-handed and its projections keep that.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/desktop/DesktopHost.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuCache.h"
#include "engine/render/GpuResourceIds.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SceneLayer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatchState.h"
#include "engine/render/UiLayer.h"
#include "engine/render/WorldDrawer.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/WebGlInfo.h"
#endif
#include "platform/App.h"
#include "platform/LodGroup.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"

namespace ostrel {
RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}
}  // namespace ostrel

namespace ostrel::render {

// [Camera helpers] ----------------------------------------------------------------------------
glm::mat4 CameraView::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspectiveLH_NO(glm::radians(fovYDegrees), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

glm::mat4 CameraView::Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
  const float hw = halfHeight * aspect;
  return glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearPlane, farPlane);
}

glm::mat4 CameraView::ViewFromPose(glm::vec3 position, glm::quat rotation) {
  return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(glm::mat4(1), -position);
}

glm::mat4 CameraView::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
  return glm::lookAtLH(eye, target, up);
}

glm::ivec4 PixelViewport(const CameraView& camera, glm::ivec2 size) {
  const glm::vec4& v = camera.viewport;
  return {static_cast<int>(v.x * size.x + 0.5f), static_cast<int>(v.y * size.y + 0.5f),
          std::max(1, static_cast<int>(v.z * size.x + 0.5f)),
          std::max(1, static_cast<int>(v.w * size.y + 0.5f))};
}

bool HiddenByLaterCamera(std::span<const CameraView> cameras, size_t index, glm::ivec2 size) {
  const glm::ivec4 own = PixelViewport(cameras[index], size);
  for (size_t j = index + 1; j < cameras.size(); ++j) {
    if (cameras[j].clear != ClearMode::Sky && cameras[j].clear != ClearMode::SolidColor) continue;
    const glm::ivec4 later = PixelViewport(cameras[j], size);
    if (later.x <= own.x && later.y <= own.y && later.x + later.z >= own.x + own.z &&
        later.y + later.w >= own.y + own.w)
      return true;
  }
  return false;
}

// [State] -------------------------------------------------------------------------------------
namespace {

// Share of each side a software rasterizer draws the scene at when left to choose: filling the
// pixels is most of its frame.
constexpr float kSoftwareSceneScale = 0.5f;

}  // namespace

bool SoftwareRasterizer() {
#ifdef __EMSCRIPTEN__
  // WebGL names itself, not the rasterizer under it.
  const std::string unmasked = web::UnmaskedRenderer();
  const char* name = unmasked.c_str();
#else
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
#endif
  const std::string_view n(name);
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (n.find(soft) != std::string_view::npos) return true;
  return false;
}

namespace {

// Surface shader variants; untextured ones skip the texture fetch, the dearest part of a pixel
// on a software renderer.
enum class Program { Lit, LitTextured, Unlit, UnlitTextured };
constexpr int kPrograms = 4;

struct Queued {
  const DrawItem* item;
  Program program;
  float distance;
};

// The per-instance attribute of the surface shaders (locations 4 to 7); normals are turned by
// the matrix's cofactors in the shader.
struct Instance {
  glm::mat4 model;
};
constexpr GLuint kModelAttribute = 4;

// Items that one instanced draw can cover: the same program, material and submesh.
bool SameBatch(const Queued& a, const Queued& b) {
  return a.program == b.program && a.item->material == b.item->material && a.item->mesh == b.item->mesh &&
         a.item->submesh == b.item->submesh;
}

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);  // rows of m
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Overlaps(const Bounds& b) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      const glm::vec3 farthest(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                               n.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(n, farthest) + p.w < 0) return false;
    }
    return true;
  }
};

// Which of a camera's items a pass draws: all, those kept in the scene layer, or the others.
enum class Share { All, Layer, OverLayer };

// One camera's view of the frame, shared by its drawing steps.
struct CameraPass {
  const CameraView& camera;
  glm::mat4 viewProj;
  const RenderSettings& env;
};

}  // namespace

struct Renderer::Impl {
  bool gles = false;
  ShaderProgram surface[kPrograms], sky, ui;
  GpuCache cache;
  unsigned emptyVao = 0;
  unsigned uiVao = 0, uiVbo = 0, uiIbo = 0;
  std::vector<Queued> opaque, transparent;
  std::vector<Instance> instances;  // this camera's, in draw order
  unsigned instanceVbo = 0;
  std::vector<DrawItem> gathered;
  std::vector<CameraView> cameras;
  std::vector<LodGroup::View> lodViews;

  // Tracked GL state, so repeated draws skip redundant calls.
  unsigned boundProgram = ~0u;
  int blend = -1;  // -1 unknown, 0 off, 1 alpha, 2 additive
  int depthWrite = -1, depthTest = -1, cull = -1;

  void UseProgram(unsigned id) {
    if (boundProgram != id) glUseProgram(id);
    boundProgram = id;
  }
  void SetBlend(int mode) {
    if (blend == mode) return;
    if (mode == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (mode == 1)
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    }
    blend = mode;
  }
  void SetDepth(bool test, bool write) {
    if (depthTest != static_cast<int>(test)) test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (depthWrite != static_cast<int>(write)) glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthTest = test;
    depthWrite = write;
  }
  void SetCull(bool on) {
    if (cull == static_cast<int>(on)) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    cull = on;
  }
  void ForgetState() {
    boundProgram = ~0u;
    blend = depthWrite = depthTest = cull = -1;
  }
  ShaderProgram& Get(Program p) { return surface[static_cast<int>(p)]; }

  // [Camera steps] A camera: its viewport and clear, the items it sees queued into the opaque
  // and transparent passes and sorted, their instance data uploaded, the passes drawn (the sky
  // between them), the state put back.
  bool frameUniformsSet[kPrograms] = {};
  const Material* lastMaterial = nullptr;
  Program lastProgram = Program::Lit;

  void BeginCamera(const CameraView& camera, glm::ivec2 size) {
    const glm::ivec4 vp = PixelViewport(camera, size);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);

    // Clearing writes through the masks, so open them first.
    SetDepth(true, true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearDepthf(1.0f);
    switch (camera.clear) {
      case ClearMode::SolidColor:
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case ClearMode::Sky:
        // The sky is drawn after the opaque items, only where they left the far plane.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case ClearMode::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case ClearMode::Nothing:
        break;
    }
  }

  void Queue(const CameraPass& pass, std::span<const DrawItem> items, FrameStats& stats,
             Share share = Share::All) {
    const Frustum frustum(pass.viewProj);
    opaque.clear();
    transparent.clear();
    for (const DrawItem& item : items) {
      if (share != Share::All &&
          sceneChanges.InLayer(static_cast<size_t>(&item - items.data())) != (share == Share::Layer))
        continue;
      if (!item.mesh || !item.material || item.layer < 0 || item.layer > 31) continue;
      if (!(pass.camera.cullingMask & (1u << item.layer))) continue;
      if (item.submesh < 0 || item.submesh >= item.mesh->submeshCount()) continue;
      if (item.mesh->submeshes()[item.submesh].indexCount == 0) continue;
      const Bounds world = item.mesh->bounds().Transformed(item.world);
      if (!frustum.Overlaps(world)) {
        ++stats.culled;
        continue;
      }
      const bool textured = item.material->mainTexture() != nullptr;
      const Program program = item.material->shader() == "Unlit"
                                  ? (textured ? Program::UnlitTextured : Program::Unlit)
                                  : (textured ? Program::LitTextured : Program::Lit);
      const float distance = glm::length(world.center() - pass.camera.position);
      (item.material->renderQueue() == RenderQueue::Transparent ? transparent : opaque)
          .push_back({&item, program, distance});
    }
  }

  void SortQueues() {
    std::sort(opaque.begin(), opaque.end(), [](const Queued& a, const Queued& b) {
      if (a.item->sortingOrder != b.item->sortingOrder) return a.item->sortingOrder < b.item->sortingOrder;
      if (a.program != b.program) return a.program < b.program;
      if (a.item->material != b.item->material) return a.item->material < b.item->material;
      if (a.item->mesh != b.item->mesh) return a.item->mesh < b.item->mesh;
      if (a.item->submesh != b.item->submesh) return a.item->submesh < b.item->submesh;
      return a.distance < b.distance;  // front to back saves shading behind
    });
    // Equal distances keep the given order (items lie in one array, so their addresses tell it);
    // std::sort with that tie-break needs no buffer, unlike a stable sort.
    std::sort(transparent.begin(), transparent.end(), [](const Queued& a, const Queued& b) {
      if (a.item->sortingOrder != b.item->sortingOrder) return a.item->sortingOrder < b.item->sortingOrder;
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.item < b.item;
    });
  }

  // Every item's instance data in draw order, sent in one upload.
  void UploadInstances() {
    instances.clear();
    for (const auto* queue : {&opaque, &transparent})
      for (const Queued& q : *queue) instances.push_back({q.item->world});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
  }

  // Runs of items that share a batch become one draw; transparent runs keep their order inside.
  void DrawQueues(const CameraPass& pass, FrameStats& stats, bool sky = true) {
    std::fill(std::begin(frameUniformsSet), std::end(frameUniformsSet), false);
    lastMaterial = nullptr;
    lastProgram = Program::Lit;
    glActiveTexture(GL_TEXTURE0);
    size_t next = 0;
    for (const auto* queue : {&opaque, &transparent}) {
      if (sky && queue == &transparent && pass.camera.clear == ClearMode::Sky) DrawSky(pass, stats);
      const std::vector<Queued>& list = *queue;
      for (size_t i = 0; i < list.size();) {
        size_t j = i + 1;
        while (j < list.size() && SameBatch(list[i], list[j])) ++j;
        DrawRun(pass, list[i], next + i, j - i, stats);
        i = j;
      }
      next += list.size();
    }
  }

  // The uniforms every item of the camera shares, once per program.
  void SetFrameUniforms(const CameraPass& pass, Program which, ShaderProgram& program) {
    const int pi = static_cast<int>(which);
    if (frameUniformsSet[pi]) return;
    const RenderSettings& env = pass.env;
    const glm::vec3 toLight = -glm::normalize(env.lightDirection);
    const glm::vec3 light = env.lightColor * env.lightIntensity;
    glUniformMatrix4fv(program.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniform3fv(program.Uniform("u_cameraPos"), 1, glm::value_ptr(pass.camera.position));
    glUniform3fv(program.Uniform("u_toLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(program.Uniform("u_lightColor"), 1, glm::value_ptr(light));
    glUniform3fv(program.Uniform("u_ambientSky"), 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(program.Uniform("u_ambientGround"), 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(program.Uniform("u_fogColor"), 1, glm::value_ptr(env.fogColor));
    glUniform2f(program.Uniform("u_fogRange"), env.fogStart, env.fogEnd);
    frameUniformsSet[pi] = true;
    lastMaterial = nullptr;
  }

  void SetMaterial(const CameraPass& pass, const Material& m, Program which, ShaderProgram& program) {
    if (&m == lastMaterial && which == lastProgram) return;
    const bool isTransparent = m.renderQueue() == RenderQueue::Transparent;
    SetBlend(!isTransparent ? 0 : m.blendMode == BlendMode::Additive ? 2 : 1);
    SetDepth(m.depthTest, m.depthWrite);
    SetCull(!m.doubleSided);
    glUniform4fv(program.Uniform("u_color"), 1, glm::value_ptr(m.color()));
    glUniform1f(program.Uniform("u_saturation"),
                m.HasFloat("_saturation") ? m.GetFloat("_saturation") : 1.0f);
    glUniform1f(program.Uniform("u_value"), m.HasFloat("_value") ? m.GetFloat("_value") : 1.0f);
    glUniform1f(program.Uniform("u_emission"), m.GetFloat("_Emission"));
    const float fog = pass.env.fog ? (m.HasFloat("_Fog") ? m.GetFloat("_Fog") : 1.0f) : 0.0f;
    glUniform1f(program.Uniform("u_fogAmount"), fog);
    glBindTexture(GL_TEXTURE_2D, cache.Texture(m.mainTexture().get()));
    lastMaterial = &m;
    lastProgram = which;
  }

  // One instanced draw of `count` items from instance `first` on.
  void DrawRun(const CameraPass& pass, const Queued& q, size_t first, size_t count, FrameStats& stats) {
    const DrawItem& item = *q.item;
    ShaderProgram& program = Get(q.program);
    UseProgram(program.id());
    SetFrameUniforms(pass, q.program, program);
    SetMaterial(pass, *item.material, q.program, program);
    const GpuMesh& gpu = cache.Mesh(*item.mesh);
    glBindVertexArray(gpu.vao);
    // The mesh's vertex array reads this run's slice of the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    const uintptr_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kModelAttribute + c);
      glVertexAttribPointer(
          kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
      glVertexAttribDivisor(kModelAttribute + c, 1);
    }
    const SubMesh& sub = item.mesh->submeshes()[item.submesh];
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)),
        static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(sub.indexCount / 3 * count);
  }

  void DrawSky(const CameraPass& pass, FrameStats& stats) {
    const RenderSettings& env = pass.env;
    SetDepth(true, false);
    glDepthFunc(GL_LEQUAL);
    SetBlend(0);
    SetCull(false);
    UseProgram(sky.id());
    glUniformMatrix4fv(sky.Uniform("u_invViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(pass.viewProj)));
    glUniform3fv(sky.Uniform("u_top"), 1, glm::value_ptr(env.skyTop));
    glUniform3fv(sky.Uniform("u_horizon"), 1, glm::value_ptr(env.skyHorizon));
    glUniform3fv(sky.Uniform("u_bottom"), 1, glm::value_ptr(env.skyBottom));
    glUniform3fv(sky.Uniform("u_toLight"), 1, glm::value_ptr(-glm::normalize(env.lightDirection)));
    glUniform3fv(sky.Uniform("u_lightColor"), 1, glm::value_ptr(env.lightColor));
    glUniform1f(sky.Uniform("u_sunGlow"), env.sunGlow);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
    lastMaterial = nullptr;
  }

  void EndCamera(glm::ivec2 size) {
    glBindVertexArray(0);
    SetDepth(true, true);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
  }

  // The target frames are drawn into when not the window's own buffer: multisampled on graphics
  // hardware (resolved at the end of the frame), or, on a software rasterizer left to choose, the
  // scene at a lower resolution, scaled up before the interface is drawn at full resolution there.
  unsigned targetFbo = 0, targetColor = 0, targetDepth = 0;
  // A scene drawn small without multisampling is a texture, scaled up by a draw of the
  // interface's program: a software rasterizer keeps that program's compiled code on disk from
  // one start to the next, and compiles its own code for a framebuffer copy on every start.
  unsigned targetTexture = 0;
  unsigned scaleVao = 0, scaleVbo = 0;
  glm::ivec2 scaleSize{0};  // the window size the scale-up's triangle was made for
  glm::ivec2 targetSize{0};
  int msaaSamples = 0;   // 0 until chosen; -1 when not used
  float sceneScale = 1;  // below 1 only on a software rasterizer
  bool drawingToTarget = false;
  // Whether the window took the copy of the current target. Asked once per target: asking GL for
  // its errors waits for every command so far, which in a browser stalls each frame.
  bool copyChecked = false;
  Multisampling multisampling = Multisampling::Auto;

  void DestroyTarget() {
    if (targetFbo) glDeleteFramebuffers(1, &targetFbo);
    if (targetColor) glDeleteRenderbuffers(1, &targetColor);
    if (targetTexture) glDeleteTextures(1, &targetTexture);
    targetTexture = 0;
    if (targetDepth) glDeleteRenderbuffers(1, &targetDepth);
    targetFbo = targetColor = targetDepth = 0;
    targetSize = {0, 0};
    copyChecked = false;
  }
  void GiveUpTarget() {
    DestroyTarget();
    msaaSamples = -1;
    sceneScale = 1;
  }
  void ChooseTarget() {
    GLint windowSamples = 0, maxSamples = 0;
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const bool software = SoftwareRasterizer();
    const bool wanted =
        multisampling == Multisampling::On || (multisampling == Multisampling::Auto && !software);
    msaaSamples =
        !wanted || windowSamples > 1 || maxSamples < 2 ? -1 : std::min(4, static_cast<int>(maxSamples));
    sceneScale =
        multisampling == Multisampling::Auto && software && windowSamples <= 1 ? kSoftwareSceneScale : 1;
    Log::Dev(
        "renderer: " +
        (msaaSamples > 0 ? std::to_string(msaaSamples) + "x multisampling" : "no multisampling") +
        (sceneScale < 1 ? ", scene at " + std::to_string(static_cast<int>(sceneScale * 100)) + " %" : ""));
  }
  // The size the cameras draw at.
  glm::ivec2 SceneSize(glm::ivec2 size) const {
    if (!drawingToTarget || sceneScale >= 1) return size;
    return glm::max(glm::ivec2(glm::vec2(size) * sceneScale + 0.5f), glm::ivec2(1));
  }
  // Binds the target the frame draws into.
  void BindTarget(glm::ivec2 size) {
    drawingToTarget = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (msaaSamples == 0) ChooseTarget();
    if (msaaSamples < 0 && sceneScale >= 1) return;
    drawingToTarget = true;
    const glm::ivec2 want = SceneSize(size);
    if (targetSize != want) {
      DestroyTarget();
      const int samples = std::max(msaaSamples, 0);
      if (!NewColourDepthTarget(want, samples, samples == 0 ? &targetTexture : nullptr, targetFbo,
                                targetColor, targetDepth)) {
        Log::Warn("renderer: no target of its own; drawing straight into the window");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GiveUpTarget();
        drawingToTarget = false;
        return;
      }
      targetSize = want;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  }
  // Copies the target into the window's buffer (resolving samples, scaling up); once per frame.
  void Resolve(glm::ivec2 size) {
    if (!drawingToTarget) return;
    glDisable(GL_SCISSOR_TEST);
    if (targetTexture) {
      ScaleUp(size);
      return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      targetSize == size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawingToTarget = false;
    if (copyChecked) return;
    copyChecked = true;
    if (glGetError() != GL_NO_ERROR) {
      // The window's format cannot take the copy: draw straight into it from now on.
      Log::Warn("renderer: copying the frame into the window refused; drawing straight into it");
      GiveUpTarget();
    }
  }

  // A framebuffer of a colour and a depth buffer; false when GL cannot draw into it. The colour is
  // a linearly filtered texture when `texture` is given (no multisampling), else a renderbuffer.
  static bool NewColourDepthTarget(glm::ivec2 size, int samples, unsigned* texture, unsigned& fbo,
                                   unsigned& color, unsigned& depth) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depth);
    if (texture) {
      *texture = NewTexture(size, GL_LINEAR);
    } else {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (texture)
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
    else
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void ScaleUp(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawingToTarget = false;
    UseUiState(size);
    SetBlend(0);
    if (!scaleVao) {
      glGenVertexArrays(1, &scaleVao);
      glGenBuffers(1, &scaleVbo);
      BindUiVertexArray(scaleVao, scaleVbo, 0);
    }
    glBindVertexArray(scaleVao);
    if (scaleSize != size) {
      const glm::vec2 full(size);
      // One triangle over the window; the interface's shader reads textures upside down.
      const UiVertex corners[3] = {{{0, 0}, {0, 1}, glm::vec4(1)},
                                   {{2 * full.x, 0}, {2, 1}, glm::vec4(1)},
                                   {{0, 2 * full.y}, {0, -1}, glm::vec4(1)}};
      glBindBuffer(GL_ARRAY_BUFFER, scaleVbo);
      glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
      scaleSize = size;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targetTexture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  static unsigned NewTexture(glm::ivec2 size, GLint filter) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
  }

  // The interface's vertex layout on `vao`, reading `vbo` and `ibo`.
  static void BindUiVertexArray(unsigned vao, unsigned vbo, unsigned ibo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
  }

  // [Scene layer] Under a still camera, a scene drawn small keeps its still opaque items and the
  // sky in a layer of colour and depth, copied into the target each frame; see SceneLayer.h.
  unsigned sceneFbo = 0, sceneColor = 0, sceneTexture = 0, sceneDepth = 0;
  glm::ivec2 sceneLayerSize{0};
  bool sceneLayerFailed = false;
  SceneLayerChanges sceneChanges;

  void DestroySceneLayer() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneTexture) glDeleteTextures(1, &sceneTexture);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneTexture = sceneDepth = 0;
    sceneLayerSize = {0, 0};
    sceneChanges.Forget();
  }
  // Whether the scene layer can be had at `size` (the target's); makes it if needed.
  bool UseSceneLayer(glm::ivec2 size) {
    if (sceneScale >= 1 || !drawingToTarget || msaaSamples > 0 || sceneLayerFailed) return false;
    if (sceneLayerSize == size) return true;
    DestroySceneLayer();
    // Made as the target is, so the copy between them is a plain one of colour and depth.
    const bool complete = NewColourDepthTarget(size, 0, targetTexture ? &sceneTexture : nullptr, sceneFbo,
                                               sceneColor, sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    if (!complete) {
      Log::Warn("renderer: no layer for the still scene; drawing all of it each frame");
      DestroySceneLayer();
      sceneLayerFailed = true;
      return false;
    }
    sceneLayerSize = size;
    return true;
  }

  // The camera through the scene layer: its still part drawn into the layer when asked, the
  // layer copied into the target, the rest drawn over it. False when the layer cannot serve.
  bool DrawOverSceneLayer(const CameraPass& pass, std::span<const DrawItem> items, glm::ivec2 size,
                          FrameStats& stats) {
    const SceneLayerChanges::Use use = sceneChanges.Update(pass.camera, pass.env, size, items);
    if (use == SceneLayerChanges::Use::None) return false;
    if (use == SceneLayerChanges::Use::Redraw) {
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
      BeginCamera(pass.camera, size);
      Queue(pass, items, stats, Share::Layer);
      SortQueues();
      UploadInstances();
      DrawQueues(pass, stats);
      EndCamera(size);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    CameraView over = pass.camera;
    over.clear = ClearMode::Nothing;
    BeginCamera(over, size);
    Queue(pass, items, stats, Share::OverLayer);
    SortQueues();
    UploadInstances();
    DrawQueues(pass, stats, false);
    EndCamera(size);
    return true;
  }

  // [Interface layer] Under a scene drawn small, the interface is kept in a layer of its own,
  // redrawn only where it changed, and laid over the scene as the scene is scaled up.
  unsigned layerFbo = 0, layerTexture = 0;
  glm::ivec2 layerSize{0};
  unsigned layerVao = 0, layerVbo = 0, layerIbo = 0;  // quads over the layer's covered rects
  bool layerFailed = false;
  UiLayerChanges layerChanges;
  std::vector<UiVertex> layerQuads;
  std::vector<uint32_t> layerIndices;

  void DestroyLayer() {
    if (layerFbo) glDeleteFramebuffers(1, &layerFbo);
    if (layerTexture) glDeleteTextures(1, &layerTexture);
    if (layerVao) glDeleteVertexArrays(1, &layerVao);
    if (layerVbo) glDeleteBuffers(1, &layerVbo);
    if (layerIbo) glDeleteBuffers(1, &layerIbo);
    layerFbo = layerTexture = layerVao = layerVbo = layerIbo = 0;
    layerSize = {0, 0};
    layerChanges.Forget();
  }
  // Whether this frame's interface goes through the layer; makes the layer for `size` if needed.
  bool UseLayer(glm::ivec2 size) {
    if (sceneScale >= 1 || !drawingToTarget || layerFailed) return false;
    if (layerSize == size) return true;
    DestroyLayer();
    layerTexture = NewTexture(size, GL_NEAREST);
    glGenFramebuffers(1, &layerFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    if (!complete) {
      Log::Warn("renderer: no layer for the interface; drawing it over the scene each frame");
      DestroyLayer();
      layerFailed = true;
      return false;
    }
    if (!layerVao) {
      glGenVertexArrays(1, &layerVao);
      glGenBuffers(1, &layerVbo);
      glGenBuffers(1, &layerIbo);
      BindUiVertexArray(layerVao, layerVbo, layerIbo);
    }
    layerSize = size;
    return true;
  }

  // The quads that lay the layer's covered rects over the window, pixel for pixel.
  void BuildLayerQuads(std::span<const PixelRect> rects, glm::ivec2 size) {
    layerQuads.clear();
    layerIndices.clear();
    const glm::vec2 full(size);
    for (const PixelRect& r : rects) {
      const glm::vec2 lo(r.x, r.y), hi(r.x + r.z, r.y + r.w);
      const auto base = static_cast<uint32_t>(layerQuads.size());
      // The interface's shader reads textures upside down (pictures are stored from the top).
      for (const glm::vec2 p : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
        layerQuads.push_back({p, {p.x / full.x, 1 - p.y / full.y}, glm::vec4(1)});
      layerIndices.insert(layerIndices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    glBindVertexArray(layerVao);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layerQuads.size() * sizeof(UiVertex)),
                 layerQuads.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(layerIndices.size() * sizeof(uint32_t)),
                 layerIndices.data(), GL_STATIC_DRAW);
  }

  // Scales the scene up into the window and lays the layer over it where it has pixels.
  void Composite(glm::ivec2 size, FrameStats& stats) {
    Resolve(size);
    if (layerIndices.empty()) return;
    UseUiState(size);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layerTexture);
    glBindVertexArray(layerVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(layerIndices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(layerIndices.size() / 3);
  }

  // The batches in order; with `limit`, only inside it (clips included), and a batch that cannot
  // touch it is not drawn at all.
  void DrawUiBatches(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                     std::span<const UiBatch> batches, glm::ivec2 size, const PixelRect* limit,
                     FrameStats& stats) {
    glActiveTexture(GL_TEXTURE0);
    bool scissoring = false;
    for (const UiBatch& b : batches) {
      if (b.indexCount == 0 || static_cast<size_t>(b.firstIndex) + b.indexCount > indices.size()) continue;
      if (limit && Empty(Intersection(BatchBounds(vertices, indices, b, size), *limit))) continue;
      if (b.clip || limit) {
        PixelRect rect = b.clip ? PixelRect(b.clipRect.x, b.clipRect.y, std::max(b.clipRect.z, 0),
                                            std::max(b.clipRect.w, 0))
                                : *limit;
        if (limit && b.clip) rect = Intersection(rect, *limit);
        if (limit && Empty(rect)) continue;
        if (!scissoring) glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        scissoring = true;
      } else if (scissoring) {
        glDisable(GL_SCISSOR_TEST);
        scissoring = false;
      }
      glBindTexture(GL_TEXTURE_2D, cache.Texture(b.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(b.indexCount / 3);
    }
    if (scissoring) glDisable(GL_SCISSOR_TEST);
  }

  // The interface's program and blending over a target of `size`, no depth.
  void UseUiState(glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    SetDepth(false, false);
    SetBlend(1);
    SetCull(false);
    UseProgram(ui.id());
    glUniform2f(ui.Uniform("u_targetSize"), static_cast<float>(size.x), static_cast<float>(size.y));
  }

  // Blending state, program and buffers of the interface's triangles.
  void BeginUi(glm::ivec2 size, std::span<const UiVertex> vertices, std::span<const uint32_t> indices) {
    UseUiState(size);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  Shutdown();
}

bool Renderer::Init(Multisampling multisampling) {
  if (initialized_) return true;
  Impl& r = *impl_;
  r.gles = !IsDesktopGl();
  r.multisampling = multisampling;
  r.msaaSamples = 0;
  const char* const variants[kPrograms][2] = {{"Lit", "#define LIT\n"},
                                              {"Lit textured", "#define LIT\n#define TEXTURED\n"},
                                              {"Unlit", ""},
                                              {"Unlit textured", "#define TEXTURED\n"}};
  bool ok = true;
  for (int i = 0; i < kPrograms && ok; ++i)
    ok = r.surface[i].Build(variants[i][0], shaders::kSurfaceVertex, shaders::kSurfaceFragment, r.gles,
                            std::string(variants[i][1]) + shaders::kSurfaceCommon);
  ok = ok && r.sky.Build("Sky", shaders::kSkyVertex, shaders::kSkyFragment, r.gles) &&
       r.ui.Build("UI", shaders::kUiVertex, shaders::kUiFragment, r.gles);
  if (!ok) {
    Log::Error("renderer: the built-in shaders failed; nothing will be drawn");
    for (ShaderProgram& p : r.surface) p.Destroy();
    r.sky.Destroy();
    r.ui.Destroy();
    return false;
  }
  glGenVertexArrays(1, &r.emptyVao);
  glGenVertexArrays(1, &r.uiVao);
  glGenBuffers(1, &r.uiVbo);
  glGenBuffers(1, &r.uiIbo);
  Impl::BindUiVertexArray(r.uiVao, r.uiVbo, r.uiIbo);
  for (ShaderProgram* p : {&r.Get(Program::LitTextured), &r.Get(Program::UnlitTextured), &r.ui}) {
    glUseProgram(p->id());
    glUniform1i(p->Uniform("u_mainTex"), 0);
  }
  glUseProgram(0);
  glGenBuffers(1, &r.instanceVbo);
  SetResourceReleaseTracking(true);
  // The window draws the world through this renderer from now on.
  desktop::SetSceneDrawer(&DrawWorld);
  initialized_ = true;
  return true;
}

void Renderer::Shutdown() {
  if (!initialized_) return;
  Impl& r = *impl_;
  r.cache.Clear();
  r.DestroyTarget();
  r.DestroyLayer();
  r.DestroySceneLayer();
  r.layerFailed = r.sceneLayerFailed = false;
  r.msaaSamples = 0;
  r.sceneScale = 1;
  glDeleteVertexArrays(1, &r.emptyVao);
  glDeleteVertexArrays(1, &r.uiVao);
  if (r.scaleVao) glDeleteVertexArrays(1, &r.scaleVao);
  if (r.scaleVbo) glDeleteBuffers(1, &r.scaleVbo);
  r.scaleVao = r.scaleVbo = 0;
  r.scaleSize = {0, 0};
  glDeleteBuffers(1, &r.uiVbo);
  glDeleteBuffers(1, &r.uiIbo);
  glDeleteBuffers(1, &r.instanceVbo);
  r.emptyVao = r.uiVao = r.uiVbo = r.uiIbo = r.instanceVbo = 0;
  for (ShaderProgram& p : r.surface) p.Destroy();
  r.sky.Destroy();
  r.ui.Destroy();
  SetResourceReleaseTracking(false);
  initialized_ = false;
}

void Renderer::BeginFrame(glm::ivec2 size) {
  size_ = glm::max(size, glm::ivec2(1));
  stats_ = {};
  if (!initialized_) return;
  impl_->cache.Collect();
  impl_->ForgetState();
  impl_->BindTarget(size_);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_SCISSOR_TEST);
  const glm::ivec2 scene = impl_->SceneSize(size_);
  glViewport(0, 0, scene.x, scene.y);
}

// [Scene pass] --------------------------------------------------------------------------------
void Renderer::RenderCamera(const CameraView& camera, std::span<const DrawItem> items) {
  if (!initialized_) return;
  Impl& r = *impl_;
  const CameraPass pass{camera, camera.projection * camera.view, RenderSettings::Current()};
  const glm::ivec2 scene = r.SceneSize(size_);
  r.BeginCamera(camera, scene);
  r.Queue(pass, items, stats_);
  r.SortQueues();
  r.UploadInstances();
  r.DrawQueues(pass, stats_);
  r.EndCamera(scene);
}

void Renderer::GatherScene(const CameraView& camera, std::vector<DrawItem>& out) const {
  out.clear();
  for (MeshRenderer* renderer : MeshRenderer::All()) {
    if (!renderer->visible || !renderer->mesh() || !renderer->isActiveAndEnabled()) continue;
    if (StaticBatch::State::IsBatched(*renderer)) continue;  // drawn below, merged
    const int layer = renderer->gameObject().layer();
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    const Mesh* mesh = renderer->drawnMesh().get();
    const glm::mat4& world = renderer->transform().localToWorld();
    for (int i = 0; i < mesh->submeshCount(); ++i)
      if (const Material* m = renderer->MaterialFor(i))
        out.push_back({mesh, i, m, world, layer, renderer->sortingOrder});
  }
  for (const StaticBatch::State* batch : StaticBatch::State::All()) {
    if (!batch->owner().isActiveAndEnabled()) continue;
    for (const StaticBatch::State::MergedDraw& d : batch->merged())
      if (camera.cullingMask & (1u << d.layer))
        out.push_back({d.mesh.get(), 0, d.material.get(), glm::mat4(1), d.layer, d.sortingOrder});
  }
}

void Renderer::RenderFrame(std::span<const CameraView> cameras) {
  Impl& r = *impl_;
  r.cameras.assign(cameras.begin(), cameras.end());
  // Insertion sort: stable, allocation-free, and there are only a few cameras.
  for (size_t i = 1; i < r.cameras.size(); ++i)
    for (size_t j = i; j > 0 && r.cameras[j].depth < r.cameras[j - 1].depth; --j)
      std::swap(r.cameras[j], r.cameras[j - 1]);
  // Levels of detail first: a change of level is a change of mesh to the static batches.
  r.lodViews.clear();
  for (const CameraView& c : r.cameras)
    r.lodViews.push_back({c.projection * c.view, c.projection[1][1], c.cullingMask});
  LodGroup::ChooseAll(r.lodViews);
  StaticBatch::State::RefreshAll();
  const glm::ivec2 scene = r.SceneSize(size_);
  size_t drawn = 0;
  for (size_t i = 0; i < r.cameras.size(); ++i) drawn += !HiddenByLaterCamera(r.cameras, i, scene);
  for (size_t i = 0; i < r.cameras.size(); ++i) {
    // A camera under a later one that paints its whole viewport would only cost its pixels.
    if (HiddenByLaterCamera(r.cameras, i, scene)) continue;
    const CameraView& camera = r.cameras[i];
    GatherScene(camera, r.gathered);
    // The layer serves one camera that paints the whole target, so it owes nothing to others.
    const bool paintsAll = camera.clear == ClearMode::Sky || camera.clear == ClearMode::SolidColor;
    const glm::ivec4 vp = PixelViewport(camera, scene);
    if (initialized_ && drawn == 1 && paintsAll && vp == glm::ivec4(0, 0, scene.x, scene.y) &&
        r.UseSceneLayer(scene)) {
      const CameraPass pass{camera, camera.projection * camera.view, RenderSettings::Current()};
      if (r.DrawOverSceneLayer(pass, r.gathered, scene, stats_)) continue;
    } else {
      r.sceneChanges.Forget();
    }
    RenderCamera(camera, r.gathered);
  }
}

// [UI pass] -----------------------------------------------------------------------------------
void Renderer::RenderUi(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                        std::span<const UiBatch> batches) {
  if (!initialized_) return;
  Impl& r = *impl_;
  if (vertices.empty() || indices.empty()) {
    r.layerChanges.Forget();  // a layer skipped is not kept up to date
    return;
  }
  if (r.UseLayer(size_)) {
    const PixelRect changed = r.layerChanges.Update(vertices, indices, batches, size_);
    if (!Empty(changed)) {
      glBindFramebuffer(GL_FRAMEBUFFER, r.layerFbo);
      glEnable(GL_SCISSOR_TEST);
      glScissor(changed.x, changed.y, changed.z, changed.w);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      r.BeginUi(size_, vertices, indices);
      r.DrawUiBatches(vertices, indices, batches, size_, &changed, stats_);
      r.BuildLayerQuads(r.layerChanges.covered(), size_);
    }
    r.Composite(size_, stats_);
  } else {
    r.layerChanges.Forget();
    // A scene drawn small is scaled up first, so text and icons keep every pixel.
    if (r.sceneScale < 1) r.Resolve(size_);
    r.BeginUi(size_, vertices, indices);
    r.DrawUiBatches(vertices, indices, batches, size_, nullptr, stats_);
  }
  glBindVertexArray(0);
  r.SetDepth(true, true);
}

// [Read-back] ---------------------------------------------------------------------------------
bool Renderer::multisampled() const {
  return impl_->msaaSamples > 0;
}

float Renderer::sceneScale() const {
  return impl_->sceneScale;
}

void Renderer::EndFrame() {
  if (initialized_) impl_->Resolve(size_);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) {
  if (!initialized_) return false;
  EndFrame();
  size = size_;
  const size_t row = static_cast<size_t>(size.x) * 4;
  rgba.resize(row * size.y);
  // Errors of earlier frames are not the read's (the frames no longer ask for them).
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("renderer: reading the frame back failed");
    return false;
  }
  // GL rows start at the bottom; pictures start at the top.
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < size.y / 2; ++y) {
    uint8_t* a = &rgba[y * row];
    uint8_t* b = &rgba[(size.y - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Renderer::SaveScreenshot(std::string_view path) {
  std::vector<uint8_t> pixels;
  glm::ivec2 size;
  if (!ReadPixels(pixels, size)) return false;
  return WritePng(path, size.x, size.y, pixels);
}

}  // namespace ostrel::render
