// Photographs cast members for a book that ships no pictures of them: a "_PIC" and a "_Nav" file each, in the folder
// where the picture loaders look last. Its template is "avatars/CaptureAvatarScreen".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace tidemates {

// Where and how large the avatar stands for one kind of picture.
struct CaptureData {
  static void Describe(Schema<CaptureData>& schema);

  Vec2 position;
  Vec2 scale{1, 1};
};

class CaptureAvatarScreen final : public Component {
 public:
  static void Describe(Schema<CaptureAvatarScreen>& schema);

  // Photographs `names` of the current book with a studio of its own; `on_complete` runs once they are written.
  static void Capture(std::vector<std::string> names, Action on_complete);

  void SetAvatarNames(std::vector<std::string> names) { avatarNames_ = std::move(names); }
  // Outlasts scene changes, and destroys its object when every name is done.
  void Init(Action on_complete);

  void InstanciateObject(std::string_view avatar_name);
  void SetAvatarTransform(const CaptureData& capture_data);
  // A failure is logged.
  void SaveScreenshot(std::string_view avatar_name);
  // 512 pixels square, on a clear ground.
  TexturePtr CreateScreenshot();
  void DestroyInstantiateObject();

 private:
  Routine CR_Capture(Action on_complete);

  Ref<SceneObject> canvasParent_;
  Ref<SceneObject> navigationParent_;
  Ref<SceneObject> navigationBackground_;
  std::vector<std::string> avatarNames_;
  CaptureData picData_;
  CaptureData navData_;
  Ref<SceneObject> currentInstantiate_;
};

}  // namespace tidemates
