// Opens the chest that a book gives for every 20 episodes played, and pays its prizes.
#pragma once

#include <vector>

#include "core/popups/popup.h"
#include "economy/items/game_item.h"

namespace tidemates {

class Animator;
class SkeletonGraphic;

class PopupChest : public Popup {
 public:
  static constexpr char END_OF_DAY_PRIZES_FILE[] = "EndDayPrizes.json";
  // A book's chapter: a chest at its end.
  static constexpr int kEpisodesPerChest = 20;

  struct ListPrizes {
    static void Describe(Schema<ListPrizes>& schema) { schema.Field("list", &ListPrizes::list); }

    // Entry k is a book's k-th chest; entry 0 serves every chest that has none.
    std::vector<std::vector<GameItem>> list;
  };

  static void Describe(Schema<PopupChest>& schema);

  // The episode count of the next chest.
  static int GetNextGoal(std::string_view book_key);
  // Whether the player has played past a chest that they have not opened yet.
  static bool HasPendingToClaim(std::string_view book_key);
  // The next episode to play; 0 for a book in which the player has not even made a character.
  static int GetBookLastPlayedLevel(std::string_view book_key);
  static bool HasBookPlayerConfig(std::string_view book_key);
  static int GetBookPlayedChapters(std::string_view book_key);

  // Opens nothing, and drops `on_close`, when every chest is claimed or the prizes cannot be read.
  static void Show(const std::string& book_key, Action on_close);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"open"}; }

 private:
  void Open();
  void Finish();

  Ref<SkeletonGraphic> boxSkeleton_;
  Ref<Animator> animator_;
  bool isOpening_ = false;
  std::vector<GameItem> listPrizes_;
  std::string bookKey_;
  Action onClose_;
};

}  // namespace tidemates
