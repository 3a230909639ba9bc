// Offers another book to a player who has finished theirs.
#pragma once

#include "core/popups/popup.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

class Image;
class Label;

class PopupPromoteNextSeason : public Popup {
 public:
  static void Describe(Schema<PopupPromoteNextSeason>& schema);

  // Exactly one of the two callbacks runs.
  static void Show(const LibraryData::Book& book_to_show, Action on_hide, Action on_start);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"start", "close"}; }

 private:
  Ref<Label> body_;
  Ref<Image> cover_;
  Action onHide_;
  Action onStart_;
};

}  // namespace tidemates
