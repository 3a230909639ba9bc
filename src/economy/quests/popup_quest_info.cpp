/*
 * Shows a quest's texts in a popup on the regular popup stack and passes the caller's action on
 * when it is closed.
 */
#include "economy/quests/popup_quest_info.h"

#include "core/popups/popup_manager.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupQuestInfo);

void PopupQuestInfo::Describe(Schema<PopupQuestInfo>& schema) {
  schema.Base<Popup>();
  schema.Field("title", &PopupQuestInfo::title_).Required();
  schema.Field("body", &PopupQuestInfo::body_).Required();
  schema.Field("ok", &PopupQuestInfo::ok_);
}

void PopupQuestInfo::Show(const Quest::QuestStatusInfo& info, Action on_close) {
  const auto popup = PopupManager::Create<PopupQuestInfo>("PopupQuestInfo");
  // Without a popup, `on_close` is dropped and not called.
  if (!popup) return;
  popup->title_->SetText(info.GetTitle());
  popup->body_->SetText(info.GetBody());
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
}

void PopupQuestInfo::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  // The exchange empties `onClose_`, so a second click hands Done an empty action instead of the
  // caller's again.
  if (key == "ok" || key == "close") Done(std::exchange(onClose_, {}));
}

}  // namespace tidemates
