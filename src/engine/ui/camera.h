// An orthographic view of the world: of world-space canvases and of graphics that lie under no canvas. Its object's
// place, rotation and scale are the view's. Screens that are all UI need no camera.
//
// Cameras without a target share the screen. What they see is sorted among the canvases (see Canvas), and the screen
// is cleared to the background of the one with the lowest depth.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/visual.h"

namespace tidemates {

class Camera final : public Visual {
 public:
  static void Describe(Schema<Camera>& schema);
  Camera() : Visual(Role::Camera) {}

  // The enabled cameras, lowest depth first.
  static std::vector<Ref<Camera>> All();
  // The first of them that draws to the screen; may be empty.
  static Ref<Camera> Main();

  // Half the height of the view.
  float OrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { Change(orthographic_size_, size); }
  int Depth() const { return depth_; }
  void SetDepth(int depth) { Change(depth_, depth); }
  Color BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(Color color) { Change(background_color_, color); }

  // The object layers that it sees; all of them when the list is empty.
  void SetLayers(std::vector<std::string> layers) { Change(layers_, std::move(layers)); }
  bool Sees(std::string_view layer) const;
  // When set, a camera with a target draws this object's tree and nothing else, whatever canvas it lies in.
  Ref<SceneObject> Subject() const { return subject_; }
  void SetSubject(const Ref<SceneObject>& subject) { subject_ = subject; }

  // With a target (Texture::CreateTarget) the camera leaves the screen alone and draws only on `Render`.
  const TexturePtr& TargetTexture() const { return target_; }
  void SetTargetTexture(TexturePtr target) { Change(target_, std::move(target)); }
  // Draws into the target now, even when the camera is switched off. Read the result with Texture::Read.
  void Render();

  // To the pixels of a target of that size, from its bottom left corner.
  Affine WorldToTarget(Vec2 target_size) const;

 private:
  void OnEnabled() override;
  void OnDisabled() override;

  float orthographic_size_ = 640;
  int depth_ = 0;
  Color background_color_ = Color::Black();
  std::vector<std::string> layers_;
  Ref<SceneObject> subject_;
  TexturePtr target_;
};

}  // namespace tidemates
