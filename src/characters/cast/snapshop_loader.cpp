// Shows a cast member's photo in an image.
#include "core/app/app.h"
#include "core/util/util.h"
#include "engine/ui/image.h"

namespace tidemates {

class SnapshopLoader final : public Component {
 public:
  static void Describe(Schema<SnapshopLoader>& schema) {
    // Required because the start code uses the image without testing it.
    schema.Field("_image", &SnapshopLoader::image_).Required();
    schema.Field("_avatarName", &SnapshopLoader::avatarName_);
    schema.Field("_imageSize", &SnapshopLoader::imageSize_);
  }

 private:
  // The photo is looked up at the start, for the book open then; a later change of book or name
  // does not reach the image.
  void OnStarted() override { image_->SetSprite(Core::Util::LoadTidematePIC(App::Book(), avatarName_)); }

  Ref<Image> image_;
  std::string avatarName_;
  Vec2 imageSize_;
};

REGISTER_COMPONENT(SnapshopLoader);

}  // namespace tidemates
