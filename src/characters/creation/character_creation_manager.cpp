/*
 * Runs the screen from opening to farewell. `Show` finds the template and hands over to
 * `Initialize`, which loads the avatar, opens the skin section and selects the stored body. A pick
 * in `OptionSelect` is worn at once, while `SyncAvatar` redraws just the features that the section
 * affects. Done leads through the checkout, the name and the question to `Confirm` and `Leave`,
 * with `doneButtonBlocked_` keeping a second tap out while a step is open. `skinConfig` may be
 * null after a load, so code that uses it must run behind a check or after a successful load.
 */
#include "characters/creation/character_creation_manager.h"

#include <algorithm>

#include "characters/avatars/avatar_player.h"
#include "characters/closet/closet_option_manager.h"
#include "characters/closet/closet_section_manager.h"
#include "characters/creation/creation_body_button.h"
#include "characters/creation/popup_player_name.h"
#include "characters/wardrobe/closet_shop.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_question.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "home/catalogue/library_data.h"
#include "home/tutorial/ftue.h"
#include "home/tutorial/ftue_steps.h"
#include "home/tutorial/popup_ftue.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

using Section = ClosetSection;

constexpr int kCreationTip = 1;

// The range test relies on the order of the `ClosetSection` values: a section added between
// glasses and tattootorso would list its priced items too.
bool AlwaysListsPricedItems(Section section) {
  return section == Section::hair || section == Section::lipstick ||
         (section >= Section::glasses && section <= Section::tattootorso);
}

// Takes the stored body id. "_" and "0" both report "skinny"; an id without a name here is logged
// and reported as it stands, so a new body type needs a line of its own.
std::string BodyNameForAnalytics(const std::string& body) {
  if (body == "_" || body == "0") return "skinny";
  if (body == "1") return "curvy";
  if (body == "2") return "broad";
  Log::Error("Please follow this error to add the new body type");
  return body;
}

}  // namespace

REGISTER_COMPONENT(CharacterCreationManager);

void CharacterCreationManager::Describe(Schema<CharacterCreationManager>& schema) {
  using Self = CharacterCreationManager;
  schema.Base<DressingScreen>();
  schema.Field("doneButtton", &Self::doneButtton_).Required();
  schema.Field("bodyOptions", &Self::bodyOptions_);
  schema.Field("defaultName", &Self::defaultName_);
  schema.Field("defaultDress", &Self::defaultDress_);
  schema.Field("pricedSections", &Self::pricedSections_);
  // `SelectBodyType` is overloaded, so the cast picks the version that takes a number; the bare
  // name would be ambiguous.
  schema.Method("SelectBodyType", static_cast<void (Self::*)(int)>(&Self::SelectBodyType));
}

void CharacterCreationManager::Show(const std::string& book_key, Action on_loaded, ScreenReturn on_return,
                                    bool skip_name_config) {
  if (book_key != App::Book()) {
    Log::Warning("Mismatch BookKey(Creation Show):{} and App.Book: {}", book_key, App::Book());
  }
  const std::string kind = "CharacterCreation";
  // A book that the library knows names its own template; an unknown one asks for the plain kind.
  const LibraryData::Book* book = App::Library()->GetBook(book_key);
  const Ref<SceneObject> screen = FindTemplate(book_key, book != nullptr ? book->GetBookCreation() : kind, kind);
  // The component is checked on the template because the chain below uses the new copy's component
  // without testing it.
  if (!screen || !screen->GetComponent<CharacterCreationManager>()) {
    Log::Error("NOT FOUND CHARACTER CREATION PREFAB!");
    if (on_return) on_return(nullptr);
    return;
  }
  Instantiate(screen)->GetComponent<CharacterCreationManager>()->Initialize(book_key, on_loaded, std::move(on_return),
                                                                            skip_name_config);
}

// True means that the key was used up. With no screen open, a back key that is not free, or an
// exception from the Done step, it returns false.
bool CharacterCreationManager::HandleEscape() {
  if (!myInstance_ || !BackKeyIsFree()) return false;
  try {
    myInstance_->OnDoneButtonClick();
  } catch (const std::exception& error) {
    Log::Error("Exception closing Character Creation...{}", error.what());
    return false;
  }
  return true;
}

void CharacterCreationManager::Initialize(const std::string& book_key, const Action& on_loaded,
                                          ScreenReturn on_complete, bool skip_name_config) {
  if (book_key != App::Book()) Log::Warning("Mismatch BookKey:{} and App.Book: {}", book_key, App::Book());
  bookKey = book_key;
  skipNameConfig_ = skip_name_config;
  Analytics::Send_FTUE(FTUE_Steps::STEP_008_CHARACTER_CREATION);
  Analytics::Send_FTUEEvent("creator_shown");

  ReloadAvatar();
  sectionManager->SetInitialSection(Section::skin);
  // Without a skin configuration the sections stay unfilled, but the fade, the callbacks and the
  // Done button below are still set up, so the screen can be left.
  if (skinConfig != nullptr) {
    sectionManager->HideDisabledSections(avatarConfigs->disabledSections);
    SectionSelect(Section::skin, false);
    OnChangeSkin();
  }

  ScreenLoader::FadeOut();
  if (on_loaded) on_loaded();
  doneButtton_->onClick.Subscribe(this, &CharacterCreationManager::OnDoneButtonClick);
  onComplete_ = std::move(on_complete);
  // Lights the button of the stored body, stores that body again and reloads the avatar. A stored
  // "_" is no number, so it changes nothing.
  SelectBodyType(Worn(Section::body));
}

void CharacterCreationManager::OnStarted() {
  if (FTUE::CheckFTUE(kCreationTip)) PopupFTUE::Show(kCreationTip);
  myInstance_ = this;
}

void CharacterCreationManager::SelectBodyType(int id) {
  if (bodyOptions_.empty()) return;
  for (const auto& button : bodyOptions_) button->DoSelectBodyID(id);
  // The reload is passed only the dress, so the new body has to be in the closet before it starts.
  App::Game()->SetCloset(Section::body, std::to_string(id));
  ReloadAvatar();
}

void CharacterCreationManager::SelectBodyType(std::string_view sid) {
  if (const auto id = ParseInt(sid)) SelectBodyType(*id);
}

void CharacterCreationManager::SectionSelect(Section section, bool /*force_refresh*/) {
  if (skinConfig == nullptr) return;
  FocusOn(section);
  if (section != Section::skin) Log::Info("SELECT CLOSET SECTION: <b>{}</b>", EnumName(section));
  optionManager->OptionsShow(section, closetShop->GetListPrices(section, OptionsOf(section)), Worn(section));
  sectionManager->HighlightCurrent();
}

// Starts from the skin tones or from the current skin's list for the section, then filters by
// price. If "2" costs 5 among "1", "2" and "3", an ordinary section offers "1" and "3", while
// glasses offer all three.
ClosetOptions CharacterCreationManager::OptionsOf(Section section) const {
  ClosetOptions options;
  if (section == Section::skin) {
    options = SkinOptions(*avatarConfigs);
  } else if (const ClosetOptions* listed = skinConfig->Get(section)) {
    options = *listed;
  }
  // Tested before the price filter, so a section named here keeps its priced items and goes
  // through the episode lock instead. With no result from the lock, the list stays whole.
  if (std::ranges::count(pricedSections_, section) > 0) {
    return EpisodeLockedOptions(*avatarConfigs, section, options).value_or(options);
  }
  if (!AlwaysListsPricedItems(section)) {
    std::erase_if(options, [&](const std::string& id) { return closetShop->CurrentPrice(section, id) > 0; });
  }
  return options;
}

void CharacterCreationManager::OptionSelect(Section section, const std::string& new_selected, int /*price*/,
                                            bool force_refresh, bool click_sound) {
  if (click_sound) AudioManager::Play("Ui_Tap_Custom_Right");
  // Tapping the worn item plays the sound but changes nothing, unless a refresh is forced.
  if (new_selected == Worn(section) && !force_refresh) return;
  if (Constants::VERBOSE()) Log::Info("Selected Creatin Item {} = {}", EnumName(section), new_selected);
  Wear(section, new_selected);
  FinishTryOn(section, new_selected);
}

void CharacterCreationManager::SyncAvatar(Section section) {
  AvatarPlayer& avatar = *avatarPlayer;
  switch (section) {
    // Parts drawn together share one call: a new eyebrow or tint redraws the hair, an iris the
    // eyes, a lipstick the mouth.
    case Section::hair:
    case Section::eyebrow:
    case Section::tint:
      return avatar.SyncHair();
    case Section::eyes:
    case Section::iris:
      return avatar.SyncEyes(*skinConfig);
    case Section::nose:
      return avatar.SyncNose(*skinConfig);
    case Section::mouth:
    case Section::lipstick:
      return avatar.SyncMouth(*skinConfig);
    case Section::skin:
      // `skinConfig` must point to the new tone first, because the calls after it, those in
      // `OnChangeSkin` included, draw from it.
      skinConfig = &avatarConfigs->GetSkin(Worn(Section::skin));
      avatar.SyncSkin(*skinConfig);
      return OnChangeSkin();
    case Section::glasses:
      return avatar.SyncGlasses(*skinConfig);
    case Section::piercing:
      return avatar.SyncPiercing(*skinConfig);
    case Section::tattooarm:
      return avatar.SyncTattooArm(*skinConfig);
    case Section::tattoolegs:
      return avatar.SyncTattooLegs(*skinConfig);
    case Section::tattootorso:
      return avatar.SyncTattooTorso(*skinConfig);
    default:
      Log::Error("Missing section: {}", EnumName(section));
  }
}

void CharacterCreationManager::OnChangeSkin() {
  // Calls back into `SyncAvatar`, which calls this for skin. Adding skin to the list would make
  // the two call each other without end.
  for (const Section feature : {Section::hair, Section::eyes, Section::nose, Section::mouth}) SyncAvatar(feature);
}

void CharacterCreationManager::OnDoneButtonClick() {
  // Sets the block and reads its old value in one step, so a second tap, or the back key, stops
  // here until some later step clears it.
  if (std::exchange(doneButtonBlocked_, true)) return;
  AudioManager::Play("Ui_Tap_Basic");
  // Unpaid items come first; once they are paid, `SettleCart` calls this method again, and it goes
  // on to the name.
  if (CartHasItems()) return SettleCart();
  if (skipNameConfig_) return AskToConfirm();
  const auto on_named = [this](const std::string& name) {
    App::Game()->PlayerNameSet(App::Book(), name);
    AskToConfirm();
  };
  PopupPlayerName::Show(Owned(this, on_named), defaultName_);
}

void CharacterCreationManager::SettleCart() {
  const auto on_paid = [this] {
    // The block must go before the call below, which would otherwise return at its first line. If
    // something is still unpaid, the player stays on the screen and can tap Done again.
    doneButtonBlocked_ = false;
    if (!CartHasItems()) OnDoneButtonClick();
  };
  const auto on_refused = [this] {
    EmptyCart();
    App::Game()->Save();
    // Shows the open section anew, so that its list marks what is worn after the cart was emptied.
    SectionSelect(sectionManager->GetCurrentSelected(), false);
    doneButtonBlocked_ = false;
  };
  CheckOut(Owned(this, on_paid), Owned(this, on_refused));
}

void CharacterCreationManager::AskToConfirm() {
  Analytics::Send_FTUE(FTUE_Steps::STEP_011_CONFIRM_CREATION);
  // Yes goes on to `Confirm`. No only lifts the block: picks and name stay stored, and the next
  // Done starts again from the cart check.
  PopupQuestion::Show("character_creation_title", "character_creation_body", Owned(this, [this] { Confirm(); }),
                      Owned(this, [this] { doneButtonBlocked_ = false; }), "character_yes", "character_no");
}

void CharacterCreationManager::Confirm() {
  // Cleared first, so that from here on `HandleEscape` finds no screen and the back key cannot
  // start Done again.
  myInstance_ = nullptr;
  Analytics::Send_FTUE(FTUE_Steps::STEP_012_CREATION_YES);
  App::Game()->Save();
  Analytics::Send_PlayerSetup(BodyNameForAnalytics(Worn(Section::body)));
  doneButtonBlocked_ = false;
  App::CreateScreenshots(bookKey, true, Owned(this, [this] { Leave(); }));
}

void CharacterCreationManager::Leave() {
  if (!onComplete_) return;
  // The callback receives the screen while it still exists; it is destroyed only afterwards.
  const Ref<SceneObject> screen = Object();
  Guarded("leaving character creation", [&] { onComplete_(screen); });
  Destroy(screen);
}

}  // namespace tidemates
