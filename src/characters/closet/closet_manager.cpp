/*
 * Runs the dressing screen from its template to its closing. Either Show creates the object and
 * leads to InitializeCloset, which loads the avatar, lists the opening section and sets the tabs.
 * From then on SectionSelect lists a section's options and OptionSelect puts one on, recording
 * dress changes in previousOutfits_ and newOutfits_. ButtonReturn settles the cart first, and
 * DoClose comes last, since the opener's callback may destroy the screen.
 */
#include "characters/closet/closet_manager.h"

#include <fmt/format.h>

#include "characters/avatars/avatar_player.h"
#include "characters/closet/closet_option_manager.h"
#include "characters/closet/closet_section_manager.h"
#include "characters/creation/character_creation_manager.h"
#include "characters/wardrobe/closet.h"
#include "characters/wardrobe/closet_shop.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_info.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"
#include "home/tutorial/ftue.h"
#include "home/tutorial/popup_ftue.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

using Section = ClosetSection;

constexpr int kClosetTip = 2;
// The dresses whose changes are reported.
constexpr Section kTrackList[] = {Section::daywear, Section::finale,   Section::partywear,  Section::promwear,
                                  Section::sleep,   Section::swimwear, Section::eveningwear};

bool IsDressSection(Section section) {
  // Both ranges follow the order of the ClosetSection values, so a new dress section has to be
  // declared inside one of them.
  return (section >= Section::swimwear && section <= Section::eveningwear) ||
         (section >= Section::heartrate2 && section <= Section::event30);
}

std::string EventText(const BookInfo::ClosetEvent& event) {
  constexpr int kLastMinutes = 900;  // seconds
  std::string time_left;
  // At 899 seconds the label says "Minutes"; from 900 on it keeps the text that SecondsTo wrote.
  if (NetworkTime::SecondsTo(event.endTS, &time_left, false, true, false) < kLastMinutes) time_left = "Minutes";
  return ReplaceAll(event.label, "{timeOut}", time_left);
}

void ReturnNothing(const ScreenReturn& on_return) {
  if (on_return) on_return(nullptr);
}

}  // namespace

REGISTER_COMPONENT(ClosetManager);

void ClosetManager::Describe(Schema<ClosetManager>& schema) {
  schema.Base<DressingScreen>();
  schema.Field("highlight", &ClosetManager::highlight_).Required();
  schema.Field("closetZoomAnim", &ClosetManager::closetZoomAnim_).Required();
  schema.Field("backgroundContainer", &ClosetManager::backgroundContainer_).Required();
  schema.Field("sectionName", &ClosetManager::sectionName_).Required();
  schema.Field("checkout", &ClosetManager::checkout_);
  schema.Field("returnButton", &ClosetManager::returnButton_);
  schema.Field("popupClose", &ClosetManager::popupClose_);
  schema.Field("resetCharacter", &ClosetManager::resetCharacter_);
  schema.Field("colorSectionLock", &ClosetManager::colorSectionLock_);
  schema.Field("colorSectionUnselect", &ClosetManager::colorSectionUnselect_);
  schema.Field("topSectionsRoot", &ClosetManager::topSectionsRoot_).Required();
  schema.Field("eventPopup", &ClosetManager::eventPopup_);
  schema.Field("eventTx", &ClosetManager::eventTx_);
  schema.Method("OnButtonRecreate", &ClosetManager::OnButtonRecreate);
}

Ref<SceneObject> ClosetManager::FindClosetTemplate(const std::string& book_key) {
  const LibraryData::Book* book = App::Library()->GetBook(book_key);
  Ref<SceneObject> found = FindTemplate(book_key, book != nullptr ? book->GetBookCloset() : "Closet", "Closet");
  if (found && found->GetComponent<ClosetManager>()) return found;
  Log::Error("NOT FOUND CLOSET!");
  return nullptr;
}

void ClosetManager::Show(const std::string& book_key, AvatarDress avatar_dress, Action on_loaded,
                         ScreenReturn on_return) {
  const Ref<SceneObject> screen = FindClosetTemplate(book_key);
  if (!screen) return ReturnNothing(on_return);
  Instantiate(screen)->GetComponent<ClosetManager>()->InitializeClosetNarrative(
      book_key, Core::Util::AvatarDressToClosetSection(avatar_dress), on_loaded, std::move(on_return));
}

void ClosetManager::Show(const std::string& book_key, Action on_loaded, ScreenReturn on_return, bool show_reset) {
  const Ref<SceneObject> screen = FindClosetTemplate(book_key);
  if (!screen) return ReturnNothing(on_return);
  // Looked up before Instantiate, so a missing book leaves no half-built screen behind.
  const auto info = App::Library()->GetBookInfo(book_key);
  if (!info) {
    Log::Error("NOT FOUND BOOK {}", book_key);
    return ReturnNothing(on_return);
  }
  const Section section = ParseClosetSection(info->closetConfig.defaultSection).value_or(Section::swimwear);
  Log::Info("Opening Closet in Section <color=white>{}</color>", EnumName(section));
  Instantiate(screen)->GetComponent<ClosetManager>()->InitializeCloset(book_key, section, /*lock_sections=*/false,
                                                                       on_loaded, std::move(on_return), show_reset);
}

bool ClosetManager::HandleEscape() {
  if (!myInstance_ || !BackKeyIsFree()) return false;
  try {
    myInstance_->ButtonReturn();
  } catch (const std::exception& error) {
    // The instance is kept on this path, so the next press tries to close again.
    Log::Error("Exception closing ClosetManager...{}", error.what());
    return false;
  }
  myInstance_ = nullptr;
  return true;
}

// False until CR_Start has set the instance at the end of a frame, and while the object is hidden.
bool ClosetManager::IsOpen() { return myInstance_ && myInstance_->Object()->ActiveSelf(); }

void ClosetManager::InitializeClosetNarrative(const std::string& book_key, Section initial_section,
                                              const Action& on_loaded, ScreenReturn on_return) {
  InitializeCloset(book_key, initial_section, /*lock_sections=*/true, on_loaded, std::move(on_return),
                   /*show_reset=*/false);
}

void ClosetManager::InitializeCloset(const std::string& book_key, Section initial_section, bool lock_sections,
                                     const Action& on_loaded, ScreenReturn on_return, bool show_reset) {
  SetActive(resetCharacter_, show_reset);
  CommonInitialization(book_key, initial_section);
  StartRoutine(CR_PlaceOnTab(initial_section));
  if (returnButton_ && popupClose_) {
    for (const Ref<Button>& button : {returnButton_, popupClose_}) {
      button->onClick.Subscribe(this, &ClosetManager::ButtonReturn);
      button->SetInteractable(true);
    }
    // Runs before onReturn_ is stored, so it must not close the screen: DoClose would find no
    // callback and only hide the object.
    if (on_loaded) on_loaded();
  }
  onReturn_ = std::move(on_return);
  InitSections(initial_section, lock_sections);
  Analytics::Send_OpenWardrobe();
}

void ClosetManager::CommonInitialization(const std::string& book_key, Section initial_section) {
  bookKey = book_key;
  if (book_key != App::Book()) {
    Log::Warning("Mismatch BookKey(Closet CommonInitialization):{} and App.Book: {}", book_key, App::Book());
  }
  if (eventPopup_) eventPopup_->SetScale(0);
  SetTopSectionButtons();
  // Has to precede LoadAvatar, which takes the dressType_ that this sets.
  ChangeClothes(initial_section);
  if (!LoadAvatar(dressType_)) {
    Log::Error("Not found Player for book {}", book_key);
    return;
  }
  RefreshItemSectionsCache();
  sectionManager->InitializeCloset(initial_section, avatarConfigs->disabledSections);
  SectionSelect(initial_section, false);
  ShowTitle(initial_section);
  StartQuestTrack();
}

// Replaces the whole cache at once. A section without a list adds nothing, and a key met twice
// keeps the section that was met first.
void ClosetManager::RefreshItemSectionsCache() {
  Closet::ItemSections sections;
  for (const Section section : EnumValues<Section>()) {
    if (section == Section::skin || section == Section::bracelet || section == Section::unknown) continue;
    for (const std::string& id : skinConfig->GetWithExtras(section, App::Book()).value_or(ClosetOptions())) {
      sections.try_emplace(Game::ClosetItem_GetDotKey(section, id), section);
    }
  }
  Closet::SetItemSectionCache(std::move(sections));
}

void ClosetManager::OnEnabled() {
  // The first enabling is skipped, as the set-up lists the opening section itself; each later one
  // lists the current section again and puts its worn item back on.
  if (!std::exchange(firstEnable_, false)) SectionSelect(currentSelected_, true);
}

void ClosetManager::OnStarted() { StartRoutine(CR_Start()); }

Routine ClosetManager::CR_Start() {
  co_await EndOfFrame();
  myInstance_ = this;
  Closet::OnCurrentUnlockChange.Subscribe(this, &ClosetManager::OnClosetItemUnlock);
  // The subscription reports only later changes, so the tabs are brought up to date once by hand.
  OnClosetItemUnlock();
  if (FTUE::CheckFTUE(kClosetTip)) PopupFTUE::Show(kClosetTip);
}

void ClosetManager::SectionSelect(Section section, bool force_refresh) {
  if (skinConfig == nullptr) return;
  FocusOn(section);
  ShowEventInfo(section, "hide");
  const std::string selected = Worn(section);
  const ClosetOptions options = OptionsOf(section);
  optionManager->OptionsShow(section, closetShop->GetListPrices(section, options), selected);
  // This also puts a dress that is worn but not owned into the cart.
  if (force_refresh || IsDressSection(section)) OptionSelect(section, selected, 0, true, false);
  ChooseFallback(section, options);
  ShowEventInfo(section, selected);
  currentSelected_ = section;
  sectionManager->HighlightCurrent();
}

ClosetOptions ClosetManager::OptionsOf(Section section) const {
  if (section == Section::skin) return SkinOptions(*avatarConfigs);
  const ClosetOptions all = SortedOptions(skinConfig->GetWithExtras(section, App::Book()).value_or(ClosetOptions()));
  const auto offered = EpisodeLockedOptions(*avatarConfigs, section, all);
  // An empty episode list does not empty the section; the full list is offered instead.
  return offered && !offered->empty() ? *offered : all;
}

// Records the first option that is free and not locked, and keeps it while the section has an
// entry. With prices 40, 0 (locked) and 0 the third is taken; when none fits, no entry is made and
// the next call looks again.
void ClosetManager::ChooseFallback(Section section, const ClosetOptions& options) {
  if (itemLastOwned.contains(section)) return;
  for (const auto& [id, price] : closetShop->GetListPrices(section, options)) {
    Log::Info("itemLastOwned price check for {}  price>>{}", id, price);
    if (price > 0 || App::Game()->ClosetItem_Locked(section, id)) continue;
    itemLastOwned[section] = id;
    return;
  }
}

// Works in a fixed order: a locked item ends in a popup before anything changes, an item already
// worn ends next unless `force_refresh` is set, and only then is the change recorded and the item
// worn. The price is only logged here.
void ClosetManager::OptionSelect(Section section, const std::string& new_selected, int price, bool force_refresh,
                                 bool click_sound) {
  if (Platform::Current().IsDevelopmentBuild()) {
    Log::Info("OptionSelect <color=yellow>{}</color> (${})", Game::ClosetItem_GetDotKey(section, new_selected), price);
  }
  if (click_sound) AudioManager::Play("Ui_Tap_Custom_Right");
  if (!new_selected.empty() && App::Game()->ClosetItem_Locked(section, new_selected)) {
    PopupInfo::Show("item_lock", "unlock_quest");
    return;
  }
  const std::string worn = Worn(section);
  if (new_selected == worn && !force_refresh) return;
  if (std::ranges::count(kTrackList, section) > 0) {
    // Keeps the first item while the next line overwrites the last: going from A to B to C leaves
    // A here and C in newOutfits_. Both maps get the section together, so the lookup with at() in
    // SaveAndClose finds it.
    previousOutfits_.try_emplace(section, worn);
    newOutfits_[section] = new_selected;
  }
  Wear(section, new_selected);
  FinishTryOn(section, new_selected);
  ShowEventInfo(section, new_selected);
}

void ClosetManager::SyncAvatar(Section section) { avatarPlayer->SyncCloset(*skinConfig, section); }

// An event item shows its label until it is owned; any other id shrinks the popup.
void ClosetManager::ShowEventInfo(Section section, const std::string& id) {
  if (!eventPopup_ || !eventTx_) return;
  // A shrink still running would work against the growth started below.
  KillTweens(eventPopup_);
  const auto event = Closet::IsClosetEventItem(section, id);
  if (!event || App::Game()->ClosetItem_Owned(section, id)) {
    ScaleTo(eventPopup_, 0.0f, 0.25s).WithEase(Ease::InOutBack);
    return;
  }
  eventTx_->SetText(EventText(*event));
  eventPopup_->SetActive(true);
  ScaleTo(eventPopup_, 1.0f, 0.25s).From(0.0f).WithEase(Ease::InExpo);
}

void ClosetManager::StartQuestTrack() {
  for (const Section section : kTrackList) trackConfig_[section] = Worn(section);
}

// Compares what is worn now with the record made at opening, so a dress changed and changed back
// does not count.
bool ClosetManager::EndQuestTrack() const {
  return std::ranges::any_of(trackConfig_, [](const auto& dress) { return Worn(dress.first) != dress.second; });
}

// With items in the cart the checkout decides. Its first callback saves and reports as usual; its
// second empties the cart before saving, so that unpaid clothes are not stored as worn, and closes
// without an outfit report.
void ClosetManager::ButtonReturn() {
  if (!CartHasItems()) return SaveAndClose();
  const auto leave_without_buying = [this] {
    EmptyCart();
    App::Game()->Save();
    DoClose();
  };
  CheckOut(Owned(this, [this] { SaveAndClose(); }), Owned(this, leave_without_buying));
}

void ClosetManager::SaveAndClose() {
  if (EndQuestTrack()) Log::Info("<color=orange>QUEST - DETECTED DRESS CHANGE!</color>");
  App::Game()->Save();
  for (const auto& [section, chosen] : newOutfits_) {
    const std::string& previous = previousOutfits_.at(section);
    // A dress that was tried on and refused at the checkout is no change.
    if (previous == chosen || Worn(section) != chosen) continue;
    const std::string name = EnumName(section);
    // A daywear change from A to C goes out as "daywear.A" and "daywear.C"; A to B and back to A
    // was skipped above.
    Analytics::Send_ChangeOutfit(fmt::format("{}.{}", name, previous), fmt::format("{}.{}", name, chosen));
  }
  DoClose();
}

// Has to be a caller's last step, since the callback may destroy this object. Without a callback
// the object is only hidden.
void ClosetManager::DoClose() {
  if (onReturn_) {
    onReturn_(Object());
  } else {
    Object()->SetActive(false);
  }
}

void ClosetManager::OnButtonRecreate() {
  SetActive(resetCharacter_, false);
  EmptyCart();
  App::Game()->Save();
  // Started on the game and not on the closet, which the routine destroys.
  App::Game()->StartRoutine(CR_OpenCreation(Object(), onReturn_));
}

// Takes both arguments by value, so that they live on in the coroutine when the closet, and its
// onReturn_ with it, is gone.
Routine ClosetManager::CR_OpenCreation(Ref<SceneObject> closet, ScreenReturn on_return) {
  TransitionFX::Start(0);
  // Held from the start so that on_created turns on the same camera that on_loaded turned off.
  const Ref<Camera> camera = Camera::Main();
  Destroy(closet);
  co_await Wait(0.5s);
  const auto on_loaded = [camera] {
    SetActive(camera, false);
    TransitionFX::Stop();
  };
  const auto on_created = [camera, on_return](const Ref<SceneObject>& creation) {
    // With no creation screen, the transition is ended here instead of in on_loaded.
    if (!creation) TransitionFX::Stop();
    SetActive(camera, true);
    // The closet is already destroyed, so the opener gets no object to remove.
    ReturnNothing(on_return);
  };
  CharacterCreationManager::Show(App::Book(), on_loaded, on_created, /*skip_name_config=*/true);
}

}  // namespace tidemates
