#include "online/downloads/download_bar_manager.h"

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
}

Ref<DownloadBarManager> DownloadBarManager::Instance() { return instance; }

void DownloadBarManager::CleanInstance() { instance = nullptr; }

void DownloadBarManager::OnCreated() {
  if (!instance) instance = this;
}

void DownloadBarManager::Show(const std::string& initial_text) {
  canvas_->SetActive(true);
  SetText(initial_text.empty() ? "Downloading 0%" : initial_text);
  FillWithoutNotify(0);
}

void DownloadBarManager::FillWithoutNotify(float amount) { slider_->SetValueWithoutNotify(amount); }

void DownloadBarManager::SetText(const std::string& text) { text_->SetText(text); }

}  // namespace tidemates
