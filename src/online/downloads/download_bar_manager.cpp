/*
 * Shows a progress bar with a text, on a card that moves to a dock while the scene has an active
 * one. `Show` opens the canvas and resets the bar; callers then set the fill and the text. While
 * the canvas is active, `Update` moves the card when the dock changes and makes it transparent
 * while a popup is open in front.
 */
#include "online/downloads/download_bar_manager.h"

#include "core/popups/popup_manager.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace tidemates {
namespace {

Ref<DownloadBarManager> instance;

}  // namespace

REGISTER_COMPONENT(DownloadBarManager);

void DownloadBarManager::Describe(Schema<DownloadBarManager>& schema) {
  schema.Field("canvas", &DownloadBarManager::canvas_).Required();
  schema.Field("text", &DownloadBarManager::text_).Required();
  schema.Field("slider", &DownloadBarManager::slider_).Required();
  schema.Field("card", &DownloadBarManager::card_);
  schema.Field("cardGroup", &DownloadBarManager::cardGroup_);
}

Ref<DownloadBarManager> DownloadBarManager::Instance() { return instance; }

void DownloadBarManager::CleanInstance() { instance = nullptr; }

void DownloadBarManager::OnCreated() {
  if (!instance) instance = this;
  // Taken before any docking: this is where the card returns when the dock goes.
  if (card_) ownPlace_ = card_->GetPlacement();
}

void DownloadBarManager::Update() {
  if (!canvas_->ActiveSelf()) return;
  if (card_) {
    Ref<SceneObject> dock = Scenes::Find(kDockName);
    if (dock && !dock->ActiveInHierarchy()) dock = nullptr;
    // A dock that is destroyed reads as empty, so whether the card stands on one is kept apart.
    if (dock != dock_ || bool(dock) != docked_) {
      dock_ = dock;
      docked_ = bool(dock);
      Placement place = dock ? dock->GetPlacement() : ownPlace_;
      // The card keeps its own pivot; the rest of the placement is the dock's, or the card's first
      // one.
      place.pivot = card_->Pivot();
      card_->SetPlacement(place);
    }
  }
  const Ref<PopupManager> popups = PopupManager::Instance();
  const bool covered = popups && popups->FrontPopup() && popups->FrontPopup()->IsOpen();
  // The alpha is set only on a change, and the canvas stays active, so `Update` goes on and can
  // bring the card back.
  if (covered == covered_ || !cardGroup_) return;
  covered_ = covered;
  cardGroup_->SetAlpha(covered ? 0.0f : 1.0f);
}

void DownloadBarManager::Show(const std::string& initial_text) {
  canvas_->SetActive(true);
  SetText(initial_text.empty() ? "Downloading 0%" : initial_text);
  FillWithoutNotify(0);
}

void DownloadBarManager::FillWithoutNotify(float amount) { slider_->SetValueWithoutNotify(amount); }

void DownloadBarManager::SetText(const std::string& text) { text_->SetText(text); }

}  // namespace tidemates
