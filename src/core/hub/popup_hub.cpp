/*
 * Runs the settings popup, from its creation to the answer to each button. `Show` builds and fills
 * the popup before handing it to `PopupManager`; presses then arrive as tags in
 * `OnPopupPanelButtonClick`, which looks in a fixed table and after that in the links that other
 * files have added. The three switches work on copies of the `Game` settings: each press flips the
 * copy, writes it back and redraws the icons from the copies.
 */
#include "core/hub/popup_hub.h"

#include <algorithm>
#include <functional>
#include <map>

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/app/runner.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "core/util/vq_application.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"
#include "integrations/consent/popup_tc.h"
#include "integrations/social/popup_signin.h"
#include "integrations/support/helpshift_manager.h"
#include "online/account/popup_delete_account.h"
#include "online/backend/firebase_manager.h"
#include "online/downloads/download_manager.h"

namespace tidemates {
namespace {

// Without a runner there is no tutorial to tell, and the event is dropped.
void TellTutorial(std::string_view what) {
  if (const auto runner = App::GetRunner()) runner->FTUE_SendEvent("HUB", what);
}

// Sharing and account deletion need nothing from the popup, so their entries ignore the argument.
// The ids must match what `ButtonKey` makes of a button's tag.
const std::map<std::string, std::function<void(PopupHUB&)>, std::less<>> kButtons = {
    {"close", &PopupHUB::CloseNow},
    {"fx", &PopupHUB::FX},
    {"music", &PopupHUB::Music},
    {"notifications", &PopupHUB::Notifications},
    {"help", &PopupHUB::Help},
    {"feedback", &PopupHUB::Feedback},
    {"t&c", &PopupHUB::TandC},
    {"signin", &PopupHUB::SignIn},
    {"share", [](PopupHUB&) { App::ShareApp(); }},
    {"shareid", &PopupHUB::ShareId},
    {"shareversion", &PopupHUB::ShareVersion},
    {"delete_account", [](PopupHUB&) { PopupDeleteAccount::Show(); }},
};

// `Links` objects are built as globals in other files, and the order in which C++ initialises
// globals across files is not fixed. A static inside a function exists from its first use, so an
// early link still finds the list.
std::vector<PopupHUB::Link>& AddedLinks() {
  static std::vector<PopupHUB::Link> links;
  return links;
}

}  // namespace

REGISTER_COMPONENT(PopupHUB);

// The quoted names are those that templates use, apart from the member names, so renaming one here
// needs the same change there.
void PopupHUB::Describe(Schema<PopupHUB>& schema) {
  schema.Base<Popup>();
  schema.Field("m_playerId", &PopupHUB::playerId_).Required();
  schema.Field("m_version", &PopupHUB::version_).Required();
  schema.Field("m_crossFx", &PopupHUB::crossFx_).Required();
  schema.Field("m_crossMusic", &PopupHUB::crossMusic_).Required();
  schema.Field("deleteAccount", &PopupHUB::deleteAccount_).Required();
  schema.Field("m_crossNotifications", &PopupHUB::crossNotifications_).Required();
  schema.Method("CloseNow", &PopupHUB::CloseNow);
  schema.Method("FX", &PopupHUB::FX);
  schema.Method("Music", &PopupHUB::Music);
  schema.Method("Notifications", &PopupHUB::Notifications);
  schema.Method("Help", &PopupHUB::Help);
  schema.Method("Feedback", &PopupHUB::Feedback);
  schema.Method("TandC", &PopupHUB::TandC);
  schema.Method("ShareId", &PopupHUB::ShareId);
  schema.Method("ShareVersion", &PopupHUB::ShareVersion);
}

// The callback and the contents are set before the manager gets the popup. If none could be
// created, `on_close` is dropped without being called.
void PopupHUB::Show(Action on_close) {
  const auto popup = PopupManager::Create<PopupHUB>("PopupHUB");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->Initialize();
  PopupManager::Instance()->Show(popup);
}

// The three copies must be read before `UpdateIcons`, which draws from them and not from `Game`.
void PopupHUB::Initialize() {
  UpdateSocialTexts();
  fx_ = Game::Fx();
  music_ = Game::Music();
  notifications_ = Game::Notifications();
  UpdateIcons();
  deleteAccount_->SetActive(true);
}

void PopupHUB::OnStarted() {
  CoreNetwork::OnSocialConnect.Subscribe(this, &PopupHUB::OnSocialConnect);
  TellTutorial("open");
  version_->SetText(App::getVersionFullString(false) + DownloadManager::BundlesVersion());
}

// A failure to get or format the id is logged and the label keeps its text, so the popup still
// opens. It runs again after a sign-in, when the id may have changed.
void PopupHUB::UpdateSocialTexts() try {
  playerId_->SetText(Trim(Format(App::T("your_id"), FirebaseManager::PlayerId())));
} catch (const std::exception& error) {
  Log::Info("The player's id is not shown: {}", error.what());
}

// The cross marks a switch that is off: with `fx_` true, `crossFx_` is hidden.
void PopupHUB::UpdateIcons() {
  crossFx_->SetActive(!fx_);
  crossMusic_->SetActive(!music_);
  crossNotifications_->SetActive(!notifications_);
}

// The popup's own table is asked first. A tag that neither place knows is logged and has no other
// effect.
void PopupHUB::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (const auto button = kButtons.find(key); button != kButtons.end()) return button->second(*this);
  const auto link = std::ranges::find_if(AddedLinks(), [&](const Link& added) { return key == added.id; });
  if (link == AddedLinks().end()) return Log::Info("<Unhandled> OnPopupPanelButtonClick:\n{}", button_tag);
  link->open();
}

// The views stay valid after the return: they point at keys of a constant map and at the text
// behind each link's `id`, not into the list itself.
std::vector<std::string_view> PopupHUB::ButtonIds() const {
  std::vector<std::string_view> ids;
  for (const auto& [id, answer] : kButtons) ids.push_back(id);
  for (const Link& link : AddedLinks()) ids.push_back(link.id);
  return ids;
}

// Nothing is checked for duplicates. If two links share an id, the one added first answers, since
// the search stops there.
PopupHUB::Links::Links(std::initializer_list<Link> links) { AddedLinks().insert(AddedLinks().end(), links); }

void PopupHUB::CloseNow() {
  TellTutorial("close");
  Done(onClose_);
}

// The setting is written before the sound is requested, so the tap confirms that effects have just
// come on. Going from true to false requests no sound.
void PopupHUB::FX() {
  Game::SetFx(fx_ = !fx_);
  if (fx_) AudioManager::Play("Ui_Tap_Basic");
  Log::Info(Format("FX ON: {0}", fx_));
  UpdateIcons();
}

void PopupHUB::Music() {
  Game::SetMusic(music_ = !music_);
  Log::Info(Format("Music ON: {0}", music_));
  UpdateIcons();
}

void PopupHUB::Notifications() {
  Game::SetNotifications(notifications_ = !notifications_);
  AudioManager::Play("Ui_Tap_Basic");
  Log::Info(Format("NOTIFICATIONS ON: {0}", notifications_));
  UpdateIcons();
}

void PopupHUB::Help() { HelpshiftManager::ShowFAQs(); }
void PopupHUB::Feedback() { HelpshiftManager::ShowConversation(); }
// Hands this popup's own close callback on to the terms popup.
void PopupHUB::TandC() { PopupTC::Show(onClose_); }

void PopupHUB::SignIn() {
  PopupSignin::Show(Owned(this, [this] { UpdateSocialTexts(); }));
}

// With an id present the counter runs 1, 2, 3 and back to 0: tap one copies, tap two does nothing
// more, tap three opens the mail, and tap four copies again. An empty id returns before the count.
// The counter belongs to the popup object, so a new popup starts from zero.
void PopupHUB::ShareId() {
  constexpr int kTapsForMail = 3;
  const std::string id = FirebaseManager::PlayerId();
  if (id.empty()) return;
  Log::Info("<color=yellow>Copy Id</color>");
  if (++emailIdTrigger_ == 1) Platform::Current().SetClipboard(id);
  if (emailIdTrigger_ < kTapsForMail) return;
  // Both texts stand inside a URL query, where an unescaped space or "&" would break it.
  VQApplication::OpenURL(
      fmt::format("mailto:?subject={}&body={}", Core::Util::MyEscapeURL("Player Id"), Core::Util::MyEscapeURL(id)));
  emailIdTrigger_ = 0;
}

// Copies the label as it is shown, so the text includes the version of the bundles that
// `OnStarted` appended.
void PopupHUB::ShareVersion() {
  const std::string version = version_->Text();
  if (version.empty()) return;
  Platform::Current().SetClipboard(version);
  if (Constants::VERBOSE()) Log::Info("<color=yellow>--- Version copied to clipboard! Version: {}</color>", version);
}

// Unsubscribes first, so one popup reacts to one connection. It leaves by opening the library, and
// `onClose_` is not passed to `Done` on this path.
void PopupHUB::OnSocialConnect() {
  CoreNetwork::OnSocialConnect.Unsubscribe(this);
  UpdateSocialTexts();
  App::ShowLoading(false);
  Done([] { ScreenLoader::Open(Constants::SCENE_LIBRARY, false); });
}

}  // namespace tidemates
