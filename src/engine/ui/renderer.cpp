#include "engine/ui/renderer.h"

#include <stdexcept>

#include "engine/async/time.h"
#include "engine/platform/platform.h"
#include "engine/render/gpu.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/effects.h"

namespace tidemates::Renderer {
namespace {

constexpr Seconds kLongestCoverHold = 1.5s;

struct DrawnFrame {
  std::uint64_t revision = 0;
  PixelSize size;
  bool operator==(const DrawnFrame&) const = default;
};

std::optional<DrawnFrame> on_screen;
// A headless run never draws its screen.
bool screen_drawn = false;

PixelSize ScreenPixels() {
  const glm::ivec2 size(ScreenSize());
  return {size.x, size.y};
}

void ApplyEffects(const Graphic& graphic, Mesh& mesh) {
  for (const auto& component : graphic.ObjectRef().OwnedComponents()) {
    const auto* effect = ComponentCast<MeshEffect>(*component);
    if (effect && effect->Enabled()) effect->Apply(graphic, mesh);
  }
}

void Draw(const DrawOrder& order, PixelSize size, Color background, Texture* target, Decoding decoding) {
  // Kept for its storage, and emptied so that it keeps no texture alive.
  static DrawList list;
  BuildDrawList(order, size, list);
  DecodePictures(list, decoding);
  SubmitToDevice(list, background, target);
  list.Begin({});
}

void DrawScreenInto(Texture* target, Decoding decoding) {
  const Ref<Camera> camera = Camera::Main();
  const Color background = camera ? camera->BackgroundColor().WithAlpha(1) : Color::Black();
  Draw(DrawOrder::OfScreen(ScreenSize()), ScreenPixels(), background, target, decoding);
}

}  // namespace

Vec2 ScreenSize() {
  return Platform::IsInstalled() ? glm::max(Vec2(Platform::Current().ScreenSize()), 1.0f) : Vec2(720, 1280);
}

bool DrawScreen() {
  const DrawnFrame frame{SceneRevision(), ScreenPixels()};
  if (on_screen == frame) {
    // A picture that is now complete changes how the screen looks, though not the scene. The next frame shows it, so
    // that this one's work ends with the decoding.
    if (DecodeRequestedPictures()) on_screen.reset();
    return false;
  }
  // The first frame of the run shows the screen whole, as a cover would.
  DrawScreenInto(nullptr, std::exchange(screen_drawn, true) ? Decoding::InShare : Decoding::Whole);
  on_screen = frame;
  return true;
}

Pause UntilPicturesDecoded() {
  const Seconds limit = Time::Realtime() + kLongestCoverHold;
  // What lies under the cover may have changed in this frame, and the screen asks for its pictures only when it draws
  // the frame. A screen that is never drawn waits for nothing.
  const std::int64_t frame = screen_drawn ? Time::FrameCount() : -1;
  return WaitWhile([limit, frame] {
    if ((Time::FrameCount() != frame && WaitingPictureCount() == 0) || Time::Realtime() >= limit) return false;
    DecodeLongerThisFrame();
    return true;
  });
}

void Invalidate() { on_screen.reset(); }

Pixels CaptureScreen() {
  Canvas::FitAll();
  const TexturePtr target = Texture::CreateTarget(ScreenPixels());
  DrawScreenInto(target.get(), Decoding::Whole);
  return target->Read();
}

void DrawToTarget(const Camera& camera) {
  const TexturePtr& target = camera.TargetTexture();
  if (!target) throw std::logic_error("the camera has no target to render into");
  Canvas::FitAll();
  Draw(DrawOrder::OfCamera(camera, Vec2(target->Width(), target->Height())), target->Size(), camera.BackgroundColor(),
       target.get(), Decoding::Whole);
  MarkSceneChanged();
}

void BuildDrawList(const DrawOrder& order, PixelSize size, DrawList& list) {
  list.Begin(size);
  Mesh mesh;
  for (const DrawOrder::Entry& entry : order.Entries()) {
    if (entry.alpha <= 0 || !HasArea(entry.clip->bounds)) continue;
    Guarded("drawing", [&] {
      mesh.Clear();
      entry.graphic->BuildMesh(mesh);
      if (entry.has_effects && !mesh.Empty()) ApplyEffects(*entry.graphic, mesh);
      list.Add(mesh, entry.to_target, entry.graphic->Tint() * entry.tint.WithAlpha(entry.alpha), *entry.clip);
    });
  }
}

void DecodePictures(const DrawList& list, Decoding decoding) {
  if (decoding == Decoding::Whole) return list.ForEachTexture([](Texture& texture) { texture.Decode(); });
  list.ForEachTexture([](Texture& texture) { texture.Request(); });
  // All that wait are in this list, so those that this completes are drawn now.
  DecodeRequestedPictures();
}

}  // namespace tidemates::Renderer
