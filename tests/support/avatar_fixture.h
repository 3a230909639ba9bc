// The fixture of a test that dresses the avatars of a real book.
#pragma once

#include "characters/avatars/avatar_player.h"
#include "characters/cast/scene_skin_manager.h"
#include "support/app_fixture.h"
#include "support/books.h"

namespace tidemates {

class AvatarTest : public AppTest {
 protected:
  // The player is given the book's default closet.
  explicit AvatarTest(const std::string& book) {
    test::MountBook(book);
    DestroyImmediate(Avatar("player")->Object());
  }

  Ref<AvatarTidemate> Avatar(std::string_view key, AvatarDress dress = AvatarDress::DAYWEAR) {
    const auto avatar = AvatarTidemate::InstanceTemplate(App::Book(), key, Stage(), false);
    avatar->InitWithDress(App::Book(), key, dress);
    return avatar;
  }
  Ref<AvatarPlayer> Player(AvatarDress dress = AvatarDress::DAYWEAR) {
    return Avatar("player", dress).As<AvatarPlayer>();
  }

  static void Wear(ClosetSection section, std::string_view id) { App::Game()->SetCloset(section, id); }
  static void Overlay(AvatarTidemate& avatar, const std::string& name) {
    SceneSkinManager::SetOverlay(avatar.key, "overlay", "overlay/" + name);
    avatar.RefreshSkin(false);
  }
};

}  // namespace tidemates
