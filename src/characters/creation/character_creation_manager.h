// Character creation: a screen, created over the current scene, on which the player picks a body, a skin tone and
// features, gives a name and confirms. Every pick is stored at once in the book's closet.
#pragma once

#include <string>
#include <vector>

#include "characters/closet/dressing_screen.h"

namespace tidemates {

class Button;
class CreationBodyButton;

class CharacterCreationManager : public DressingScreen {
 public:
  static void Describe(Schema<CharacterCreationManager>& schema);

  // The screen destroys itself after `on_return`. When it cannot open, `on_return` runs at once with no object, and
  // `on_loaded` does not run.
  static void Show(const std::string& book_key, Action on_loaded, ScreenReturn on_return, bool skip_name_config);
  // Poll it each frame; the back key acts as the Done button.
  static bool HandleEscape();

  void SectionSelect(ClosetSection section, bool force_refresh) override;
  void OptionSelect(ClosetSection section, const std::string& new_selected, int price, bool force_refresh,
                    bool click_sound) override;
  void SelectBodyType(int id);
  // Text that is no whole number selects nothing.
  void SelectBodyType(std::string_view sid);
  // The checkout if something is unpaid, then the name, then the confirmation.
  void OnDoneButtonClick();

 private:
  void OnStarted() override;
  void OnDestroyed() override { Log::Info("DESTROY: CharacterCreation"); }
  void SyncAvatar(ClosetSection section) override;

  void Initialize(const std::string& book_key, const Action& on_loaded, ScreenReturn on_complete,
                  bool skip_name_config);
  void ReloadAvatar() { LoadAvatar(defaultDress_); }
  void OnChangeSkin();
  std::vector<std::string> OptionsOf(ClosetSection section) const;

  void SettleCart();
  void AskToConfirm();
  void Confirm();
  void Leave();

  Ref<Button> doneButtton_;
  std::vector<Ref<CreationBodyButton>> bodyOptions_;
  std::string defaultName_ = "Luna";
  AvatarDress defaultDress_ = AvatarDress::SWIMWEAR;
  // Besides hair and adornments, the sections that list their priced items.
  std::vector<ClosetSection> pricedSections_;

  ScreenReturn onComplete_;
  bool skipNameConfig_ = false;
  bool doneButtonBlocked_ = false;

  static inline Ref<CharacterCreationManager> myInstance_;
};

}  // namespace tidemates
