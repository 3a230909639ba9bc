/*
 * Small tools on the game's screens, each hooked to buttons or to its own per-frame update. Two of
 * them open the QA menu through the same helper, while the toolbar writes the global time scale
 * that the dock watches and resets to 1 when it is stopped and the dock gets covered or disabled.
 * The watermark keeps one instance across scenes and refreshes its labels on a timer. The level
 * button is passive: its owner must call `Configure` before a tap does anything useful.
 */
#include "integrations/debug/debug_widgets.h"

#include "core/app/app.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "economy/ads/ads_manager.h"
#include "engine/base/format.h"
#include "engine/platform/operating_system.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "integrations/debug/popup_debug_navigation.h"
#include "online/backend/firebase_manager.h"
#include "online/downloads/download_manager.h"

namespace tidemates {
namespace {

// Passed twice to `CallRepeating`, so the first refresh also waits half a second; until then the
// labels keep the text they had.
constexpr Seconds kWatermarkRefresh = 0.5s;
constexpr Color kSelected{0, 1, 0, 1};

// `Show` has a default argument, which a function pointer cannot carry, so the buttons subscribe
// this parameterless wrapper.
void OpenMenu() { PopupDebugNavigation::Show(); }

}  // namespace

REGISTER_COMPONENT(DebugNavigation);
REGISTER_COMPONENT(DebugLibrary);
REGISTER_COMPONENT(SkipAdsToggleButton);
REGISTER_COMPONENT(DebugToolBar);
REGISTER_COMPONENT(DebugWatermarkUI);
REGISTER_COMPONENT(LevelButton);

void DebugNavigation::Describe(Schema<DebugNavigation>& schema) {
  schema.Field("m_myButton", &DebugNavigation::myButton_).Required();
}

void DebugNavigation::OnStarted() {
  // Outside debug mode the object is switched off before anything is subscribed.
  if (!App::IsDebugMode()) return Object()->SetActive(false);
  myButton_->onClick.Subscribe(this, OpenMenu);
}

void DebugNavigation::Update() {
  // Only a full stop is undone. The toolbar's slow and fast scales, 0.1 and 5 by default, pass
  // through untouched.
  if (Time::Scale() != 0) return;
  // The topmost object at the centre of this one's rectangle tells whether the dock can still be
  // tapped. A hit on the dock or one of its children counts as uncovered; no hit, or a hit on
  // something else, starts time again.
  const Ref<SceneObject> in_front = HitTest(ScreenRect(ObjectRef()).Center());
  if (!in_front || !in_front->IsWithin(ObjectRef())) Time::SetScale(1);
}

// `Update` does not run on a disabled component, so hiding the dock while time is stopped has to
// be handled here.
void DebugNavigation::OnDisabled() {
  if (Time::Scale() == 0) Time::SetScale(1);
}

void DebugLibrary::OnStarted() {
  // Depends on the build constant, not on `App::IsDebugMode()` as the other tools do.
  if (!Constants::DEBUG_TOOLS) return Object()->SetActive(false);
  GetComponent<Button>()->onClick.Subscribe(this, OpenMenu);
}

void SkipAdsToggleButton::Describe(Schema<SkipAdsToggleButton>& schema) {
  schema.Field("_button", &SkipAdsToggleButton::button_).Required();
  schema.Field("_label", &SkipAdsToggleButton::label_).Required();
  schema.Field("_defaultColor", &SkipAdsToggleButton::defaultColor_);
  schema.Field("_skipColor", &SkipAdsToggleButton::skipColor_);
  schema.Method("Toggle", &SkipAdsToggleButton::Toggle);
}

void SkipAdsToggleButton::OnStarted() {
  if (!App::IsDebugMode()) Object()->SetActive(false);
}

void SkipAdsToggleButton::Toggle() { App::Ads()->ToggleSkipAds(); }

// The state is polled, so the label and colour also follow a change that did not come from
// `Toggle`.
void SkipAdsToggleButton::Update() {
  const bool skipping = App::Ads()->SkipAds();
  label_->SetText(skipping ? "SKIP ADS" : "SHOW ADS");
  button_->TargetGraphic()->SetColor(skipping ? skipColor_ : defaultColor_);
}

void DebugToolBar::Describe(Schema<DebugToolBar>& schema) {
  schema.Field("fastPlay", &DebugToolBar::fastPlay_);
  schema.Field("turtlePlay", &DebugToolBar::turtlePlay_);
  schema.Field("playBG", &DebugToolBar::playBG_).Required();
  schema.Field("stopBG", &DebugToolBar::stopBG_).Required();
  schema.Field("turtlePlayBG", &DebugToolBar::turtlePlayBG_).Required();
  schema.Field("fastPlayBG", &DebugToolBar::fastPlayBG_).Required();
  schema.Method("OnPlay", &DebugToolBar::OnPlay);
  schema.Method("OnStop", &DebugToolBar::OnStop);
  schema.Method("OnTurtlePlay", &DebugToolBar::OnTurtlePlay);
  schema.Method("OnFastPlay", &DebugToolBar::OnFastPlay);
  schema.Method("OnClick", &DebugToolBar::OnClick);
}

void DebugToolBar::OnStarted() {
  if (!App::IsDebugMode()) Object()->SetActive(false);
}

// An unknown code leaves the scene as it is and only logs a warning.
void DebugToolBar::OnClick(const std::string& code) {
  if (code == "openTransition") return ScreenLoader::Open(Constants::SCENE_LIBRARY);
  Log::Warning("Unknown command: <color=white>{}</color>", code);
}

// Scale and highlight change in one call, so each handler keeps the two in step.
void DebugToolBar::Select(float time_scale, const Ref<Image>& background) {
  Time::SetScale(time_scale);
  SelectButton(background);
}

void DebugToolBar::SelectButton(const Ref<Image>& chosen) {
  // All four are repainted each time, which clears the earlier choice: after `OnStop`, `stopBG_`
  // is green and the other three are white.
  for (const auto& background : {playBG_, stopBG_, turtlePlayBG_, fastPlayBG_})
    background->SetColor(background == chosen ? kSelected : Color::White());
}

void DebugWatermarkUI::Describe(Schema<DebugWatermarkUI>& schema) {
  schema.Field("_playerIdLabel", &DebugWatermarkUI::playerIdLabel_).Required();
  schema.Field("_bucketId", &DebugWatermarkUI::bucketId_).Required();
  schema.Field("_bundleLabel", &DebugWatermarkUI::bundleLabel_).Required();
  schema.Field("_appVersionLabel", &DebugWatermarkUI::appVersionLabel_).Required();
  schema.Field("_osLabel", &DebugWatermarkUI::osLabel_).Required();
  schema.Field("_deploymentLabel", &DebugWatermarkUI::deploymentLabel_).Required();
  schema.Field("_platformLabel", &DebugWatermarkUI::platformLabel_).Required();
}

void DebugWatermarkUI::OnCreated() {
  // A later copy, such as one from a scene loaded again, removes itself and leaves the first in
  // charge.
  if (instance_) return Destroy(Object());
  instance_ = this;
  KeepAcrossScenes(Object());
}

void DebugWatermarkUI::OnEnabled() {
  // The handle is kept so that `OnDisabled` can stop the timer; otherwise each new enabling would
  // add another one.
  refreshing_ = CallRepeating(this, kWatermarkRefresh, kWatermarkRefresh, [this] { RefreshUI(); });
}

// Text set through these setters from elsewhere lasts only until the next `RefreshUI`, which
// overwrites all seven labels.
void DebugWatermarkUI::SetPlayerId(const std::string& text) { playerIdLabel_->SetText(text); }
void DebugWatermarkUI::SetBucketId(const std::string& text) { bucketId_->SetText(text); }
void DebugWatermarkUI::SetBundleVersion(const std::string& text) { bundleLabel_->SetText(text); }
void DebugWatermarkUI::SetAppVersion(const std::string& text) { appVersionLabel_->SetText(text); }
void DebugWatermarkUI::SetOperatingSystem(const std::string& text) { osLabel_->SetText(text); }
void DebugWatermarkUI::SetDeploymentEnvironment(const std::string& text) { deploymentLabel_->SetText(text); }
void DebugWatermarkUI::SetPlatform(const std::string& text) { platformLabel_->SetText(text); }

void DebugWatermarkUI::RefreshUI() {
  SetPlayerId(FirebaseManager::PlayerId());
  SetBucketId(Game::Deployment.READ_BUCKET());
  SetAppVersion(App::Version());
  SetBundleVersion(DownloadManager::BundlesVersion());
  SetDeploymentEnvironment(Game::Deployment.Environment().EnvironmentId);
  SetPlatform(Platform::Current().Name());
  SetOperatingSystem(OperatingSystemDescription());
}

void LevelButton::Describe(Schema<LevelButton>& schema) {
  schema.Field("myButton", &LevelButton::myButton).Required();
  schema.Field("levelTx", &LevelButton::levelTx).Required();
  schema.Field("starsParent", &LevelButton::starsParent);
  schema.Field("star1Off", &LevelButton::star1Off);
  schema.Field("star2Off", &LevelButton::star2Off);
  schema.Field("star3Off", &LevelButton::star3Off);
  schema.Field("ButtonPlayNarrative", &LevelButton::ButtonPlayNarrative);
}

void LevelButton::Configure(int level, std::function<void(int level)> on_click, bool interactable) {
  // A button may be configured again for another level. Without the clearing, one tap would run
  // the old handler as well as the new one.
  myButton->onClick.Clear();
  // The level is captured by value, so the button for level 3 keeps passing 3. `on_click` must not
  // be empty, since calling an empty `std::function` throws.
  myButton->onClick.Subscribe(this, [level, on_click = std::move(on_click)] { on_click(level); });
  levelTx->SetText(Format(App::T("level_x"), level));
  myButton->SetInteractable(interactable);
  SetActive(ButtonPlayNarrative, false);
}

}  // namespace tidemates
