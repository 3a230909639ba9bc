/*
 * Connects a scene to the application: on creation a runner hands itself to `App`, then makes sure
 * a popup manager exists. Clicks and network responses are only logged here, while the "showStore"
 * event opens the store. The narrative variant differs only in setting a frame rate first.
 */
#include "core/app/runner.h"

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/popups/popup_manager.h"
#include "economy/store/icons_resources.h"
#include "economy/store/popup_store.h"

namespace tidemates {

REGISTER_COMPONENT(Runner);
REGISTER_COMPONENT(RunnerNarrative);

std::string CoreEvent::ToString() const {
  const std::string from = sender ? "Sender[< color = cyan >{ " + sender->Name() + "}</ color >]" : "";
  return fmt::format("EventName [<color=cyan>{}</color>] Code [<color=cyan>{}</color>] {}", eventName, eventCode, from);
}

void Runner::Describe(Schema<Runner>& schema) {
  schema.Field("id", &Runner::id);
  schema.Field("iconResources", &Runner::iconResources);
}

void Runner::OnCreated() {
  App::SetRunner(this);
  if (!PopupManager::Instance()) PopupManager::Initialize();
}

bool Runner::OnClick(const CoreEvent& info) {
  Log::Info(info.ToString());
  return false;
}

bool Runner::OnEvent(const CoreEvent& info) {
  // Names are matched exactly; false tells the caller that the event was left alone.
  if (info.eventName != "showStore") return false;
  PopupStore::Show("unknown_context");
  return true;
}

void Runner::OnNetworkResponse(const NetworkResponse& response) {
  Log::Info("RUNNER {} RECEIVED RESPONSE FROM {}:\nJSON: {}", Object()->Name(), response.query, response.JSON);
}

Sprite Runner::getSprite(GameItemType type) const { return iconResources ? iconResources->getSprite(type) : Sprite(); }

void RunnerNarrative::OnCreated() {
  // The rate is set before the base call, which hands the runner to `App`.
  Time::SetTargetFrameRate(30);
  Runner::OnCreated();
}

}  // namespace tidemates
