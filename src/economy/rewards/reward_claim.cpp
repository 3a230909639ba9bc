/*
 * Runs the reveal as two routines on an overlay that Show creates and fills. CR_OnCreate flies the
 * items in one by one, then waits for the timeout or a tap; CR_Claim sends them out, calls the
 * caller's callback and closes. isCreating_ and isClaiming_ keep the two from overlapping and let
 * the exit run once. The file-wide `showing` marks the current overlay, for Showed and for the
 * back key.
 */
#include "economy/rewards/reward_claim.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "economy/store/item_template.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr Vec2 kExit{0, -900};

// Set by Show and emptied by Close; the back key is swallowed for as long as it holds an overlay.
Ref<RewardClaim> showing;

// A "close" for the popup beneath would claim its reward a second time.
void SwallowBackKey() {
  if (showing) Input::ConsumeKey(Key::Back);
}
const FrameHook kBackKeyHook(FramePhase::Network, &SwallowBackKey);

// One item sits in the centre and two stand at -150 and 150. From three on, the table fills a row
// of three and then a second row 200 below; a seventh item would share the first one's place.
Vec2 SlotPosition(std::size_t index, std::size_t count) {
  static constexpr Vec2 kSlots[] = {{0, 0}, {200, 0}, {-200, 0}, {0, -200}, {200, -200}, {-200, -200}};
  if (count == 2) return {index == 0 ? -150 : 150, 0};
  return kSlots[index < std::size(kSlots) ? index : 0];
}

// Clearing after the raise makes each listener good for one reveal.
void RaiseOnClose() {
  RewardClaim::OnClose.Raise();
  RewardClaim::OnClose.Clear();
}

}  // namespace

REGISTER_COMPONENT(RewardClaim);

void RewardClaim::Describe(Schema<RewardClaim>& schema) {
  schema.Field("background", &RewardClaim::background_).Required();
  schema.Field("itemsRoot", &RewardClaim::itemsRoot_).Required();
  schema.Field("itemTemplate", &RewardClaim::itemTemplate_).Required();
  schema.Field("prompt", &RewardClaim::prompt_).Required();
  schema.Field("heading", &RewardClaim::heading_);
  schema.Field("easeIn", &RewardClaim::easeIn_);
  schema.Field("easeInTime", &RewardClaim::easeInTime_);
  schema.Field("easeOut", &RewardClaim::easeOut_);
  schema.Field("easeOutTime", &RewardClaim::easeOutTime_);
  schema.Method("OnClick", &RewardClaim::OnClick);
}

void RewardClaim::Show(std::vector<GameItem> items, Action on_close, Seconds timeout, bool background_enabled,
                       float y_offset) {
  const Ref<SceneObject> overlay = App::LoadTemplate("RewardClaim", {"Popups"});
  // The caller grants the items in on_close, so it has to run even when nothing can be shown;
  // otherwise the reward would be lost. The order is that of a normal close: on_close first, then
  // OnClose.
  if (!overlay || !overlay->GetComponent<RewardClaim>()) {
    if (on_close) Guarded("a reward's callback", on_close);
    return RaiseOnClose();
  }
  const Ref<RewardClaim> claim = Instantiate(overlay->GetComponent<RewardClaim>());
  claim->Object()->SetName(runtimeName);
  // CR_OnCreate reads the items, the timeout and the offset, so they must all be set before
  // OnStarted runs.
  claim->itemsData_ = std::move(items);
  claim->onClose_ = std::move(on_close);
  claim->timeout_ = timeout;
  claim->yOffset_ = y_offset;
  claim->background_->SetEnabled(background_enabled);
  claim->background_->SetAlpha(0);
  claim->itemTemplate_->SetActive(false);
  showing = claim;
}

bool RewardClaim::Showed() { return bool(showing); }

Ref<RewardClaim> RewardClaim::Find() {
  const Ref<SceneObject> object = Scenes::Find(runtimeName);
  return object ? object->GetComponent<RewardClaim>() : nullptr;
}

void RewardClaim::OnClick() { StartRoutine(CR_Claim()); }

void RewardClaim::SetHeading(const std::string& text) {
  if (!heading_) return;
  heading_->SetText(text);
  heading_->Object()->SetActive(!text.empty());
}

void RewardClaim::OnStarted() { StartRoutine(CR_OnCreate()); }

// An overlay destroyed before Close drops its listeners without raising them, so they do not fire
// for some later reveal.
void RewardClaim::OnDestroyed() { OnClose.Clear(); }

Routine RewardClaim::CR_OnCreate() {
  FadeTo(background_, 0.8f, 0.5s);
  for (std::size_t i = 0; i < itemsData_.size(); ++i) {
    FlyIn(i);
    co_await WaitRealtime(0.15s);
  }
  // Until here CR_Claim returns at once, so a tap while items are still arriving does nothing.
  isCreating_ = false;
  // A tap during the wait may claim first; the call after the wait then finds isClaiming_ set and
  // returns.
  if (timeout_ > 0s) {
    co_await Wait(timeout_);
    co_await CR_Claim();
  } else if (background_->Enabled()) {
    FadeTo(prompt_, 1.0f, 0.3s).WithDelay(0.4s);
  }
}

void RewardClaim::FlyIn(std::size_t index) {
  const Ref<SceneObject> icon = Instantiate(itemTemplate_, itemsRoot_);
  icon->SetName(fmt::format("Item #{}", index));
  const GameItem& item = itemsData_[index];
  // The copy comes from a switched-off template and is still inactive, so the search has to
  // include inactive objects.
  icon->GetComponentInChildren<ItemTemplate>(Inactive::Include)->Setup(item.type(), item.quantity);
  itemInstances_.push_back({icon, icon->GetComponentInChildren<ParticleSystem>(Inactive::Include)});
  icon->SetActive(true);
  const Vec2 slot = SlotPosition(index, itemsData_.size()) + Vec2(0, yOffset_);
  MoveLocalTo(icon, slot, easeInTime_).From(Vec2(0)).WithEase(easeIn_);
  AudioManager::Play("Open_Gift_Reward");
}

Routine RewardClaim::CR_Claim() {
  if (isCreating_ || isClaiming_) co_return;
  isClaiming_ = true;
  // The prompt's fade-in may still be waiting out its delay and would bring the prompt back over
  // the fade-out.
  KillTweens(prompt_);
  FadeTo(prompt_, 0.0f, 0.15s);
  if (heading_) FadeTo(heading_, 0.0f, 0.15s);
  for (const auto& [root, particles] : itemInstances_) {
    if (particles) particles->Stop();
    // The last item may still be flying in, and two moves would pull it to different places.
    KillTweens(root);
    MoveLocalTo(root, kExit, easeOutTime_).WithEase(easeOut_);
    co_await Wait(0.1s);
  }
  FadeTo(background_, 0.0f, 0.35s).WithDelay(0.3s);
  // Whatever the callback does, the overlay must go: it takes every tap.
  if (onClose_) Guarded("a reward's callback", onClose_);
  // Covers the background's 0.3 s delay and 0.35 s fade. The callback has already run, so the
  // caller's grant does not wait for the fade.
  co_await Wait(0.65s);
  Close();
}

void RewardClaim::Close() {
  // The callback may have opened another reveal, which `showing` then holds; clearing it would let
  // the back key through to the popup beneath.
  if (showing == this) showing = nullptr;
  RaiseOnClose();
  Destroy(Object(), 0.01s);
}

}  // namespace tidemates
