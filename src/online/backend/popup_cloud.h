// Sets the cloud save beside the one on this device, and stays until the player has confirmed one of them.
#pragma once

#include <cstdint>
#include <string>

#include "core/popups/popup.h"

namespace tidemates {

class Label;
class PopupQuestion;

class PopupCloud : public Popup {
 public:
  static void Describe(Schema<PopupCloud>& schema);

  // Timestamps are epoch seconds; `node` is the cloud's node, checked whole, whose save loading takes.
  static Ref<PopupCloud> Show(std::int64_t local_timestamp, std::int64_t cloud_timestamp, Action on_get_cloud,
                              Action on_keep_local, const Json& node);
  // Closes it, and the question of a choice not yet confirmed, running neither choice.
  void Withdraw();
  // "Season 4" for "sunmere_4"; a key without digits stays as it is.
  static std::string BookFriendlyName(std::string_view book_id);
  static std::string GetPlayingString(std::string_view name, int episodes);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"getcloud", "keeplocal"}; }

 private:
  struct Summary {
    std::string gems, tickets, games, progress;
  };

  // One of the two saves. `games` may be left out of the template.
  struct Side {
    void Fill(std::int64_t timestamp, const Summary& summary) const;

    Ref<Label> time, gems, tickets, games, progress;
    Action on_chosen;
  };

  static Summary LocalSummary();
  void RefreshLocal();
  static Summary CloudSummary(const Json& node);
  void Confirm(const Side& side, std::string_view warning_key);

  Side cloud_;
  Side local_;
  Ref<PopupQuestion> question_;
};

}  // namespace tidemates
