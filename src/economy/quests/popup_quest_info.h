// A quest's title and description.
#pragma once

#include "core/popups/popup.h"
#include "economy/quests/quest.h"

namespace tidemates {

class Label;

class PopupQuestInfo : public Popup {
 public:
  static void Describe(Schema<PopupQuestInfo>& schema);

  static void Show(const Quest::QuestStatusInfo& info, Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  // OnPopupPanelButtonClick acts on these same two keys, so a new button needs a case there as
  // well.
  std::vector<std::string_view> ButtonIds() const override { return {"ok", "close"}; }

 private:
  Ref<Label> title_;
  Ref<Label> body_;
  Ref<Label> ok_;
  // Set by Show and emptied by the first "ok" or "close".
  Action onClose_;
};

}  // namespace tidemates
