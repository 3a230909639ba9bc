// A question that is left only through its two buttons. The answer yes may cost gems.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class PopupQuestion : public Popup {
 public:
  static void Describe(Schema<PopupQuestion>& schema);

  // `yes` and `no` are text keys. With a `gem_cost` the yes button shows the price, and `on_yes` runs once it is paid.
  static Ref<PopupQuestion> Show(const std::string& title, const std::string& body, Action on_yes, Action on_no = {},
                                 const std::string& yes = {}, const std::string& no = {}, int gem_cost = 0,
                                 const std::string& analytics_tag = {}, const std::string& store_context = {},
                                 bool translate_title_body = true);
  // Every text as it stands.
  static void ShowDebug(const std::string& title, const std::string& body, Action on_yes, Action on_no = {},
                        const std::string& yes = {}, const std::string& no = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"yes", "no"}; }

 private:
  static Ref<PopupQuestion> Create(const std::string& title, const std::string& body, Action on_yes, Action on_no,
                                   const std::string& yes, const std::string& no);

  Ref<Label> title_;
  Ref<Label> body_;
  Ref<Label> yes_;
  Ref<Label> no_;
  Ref<SceneObject> gemIcon_;
  Action onYes_;
  Action onNo_;
  int cost_ = 0;
  std::string analyticsTag_;
  std::string storeContext_;
};

}  // namespace tidemates
