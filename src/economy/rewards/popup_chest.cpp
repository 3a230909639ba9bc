/*
 * Works out from a book's last played episode and its count of claimed chests where the next chest
 * lies, and runs the chest popup. Show reads the prizes before it creates the popup and hands them
 * over; the "open" button plays the chest's animation, and a second later RewardClaim reveals
 * them. Items and claimed count change in Finish, at the end of that chain, so a popup that never
 * gets there has paid nothing and the chest stays unclaimed.
 */
#include "economy/rewards/popup_chest.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/rewards/reward_claim.h"
#include "engine/anim/animator.h"
#include "engine/skeleton/skeleton_view.h"
#include "home/episodes/episode_service_provider.h"

namespace tidemates {
namespace {

constexpr int kUnreachableGoal = 9999;
// The prizes hover above the open chest.
constexpr float kRevealOffset = 200;

std::optional<std::vector<GameItem>> ReadPrizes(int chest_number) {
  const auto text = App::LoadTextBundled(PopupChest::END_OF_DAY_PRIZES_FILE, {"Data"}, TextEncoding::Utf8,
                                         /*force_from_resources=*/true);
  // Text that could not be loaded is parsed as an empty string. A failed parse and an empty list
  // both give nullopt, and Show then warns and creates no popup.
  const auto file = TryParseRecord<PopupChest::ListPrizes>(text.value_or(""));
  if (!file || file->list.empty()) return std::nullopt;
  // With three entries, chest 2 takes entry 2, while chest 3 is past the end and takes entry 0.
  // The entry is copied out, as the file record ends with this function.
  std::vector<GameItem> prizes =
      file->list[chest_number > 0 && chest_number < std::ssize(file->list) ? chest_number : 0];
  KeepGrantable(prizes, "The end of day chest");
  return prizes;
}

}  // namespace

REGISTER_COMPONENT(PopupChest);

void PopupChest::Describe(Schema<PopupChest>& schema) {
  schema.Base<Popup>();
  schema.Field("boxSkeleton", &PopupChest::boxSkeleton_).Required();
  schema.Field("animator", &PopupChest::animator_).Required();
}

int PopupChest::GetNextGoal(std::string_view book_key) {
  // With 2 chests claimed the next one is at episode 60. Without a game the goal is a number meant
  // to be out of reach.
  return App::Game() ? (App::Game()->GetEndOfChapterClaimed(book_key) + 1) * kEpisodesPerChest : kUnreachableGoal;
}

bool PopupChest::HasPendingToClaim(std::string_view book_key) {
  // The chapter being played is not finished yet, hence the minus one. At episode 41 the player is
  // in chapter 3 with 2 finished, so a chest is pending if 1 is claimed and none if 2 are.
  return App::Game() && GetBookPlayedChapters(book_key) - 1 > App::Game()->GetEndOfChapterClaimed(book_key);
}

int PopupChest::GetBookLastPlayedLevel(std::string_view book_key) {
  return EpisodeServiceProvider::GetBookLastPlayedEpisode(std::string(book_key));
}

bool PopupChest::HasBookPlayerConfig(std::string_view book_key) {
  return EpisodeServiceProvider::HasBookPlayerConfig(std::string(book_key));
}

int PopupChest::GetBookPlayedChapters(std::string_view book_key) {
  // Episodes 1 to 20 are chapter 1 and 21 starts chapter 2. A level of 0 also gives 1, because
  // integer division rounds -1 / 20 towards zero.
  return (GetBookLastPlayedLevel(book_key) - 1) / kEpisodesPerChest + 1;
}

void PopupChest::Show(const std::string& book_key, Action on_close) {
  const int claimed = App::Game()->GetEndOfChapterClaimed(book_key);
  const int days = GetBookPlayedChapters(book_key) - 1;
  if (days < claimed || days == -1) {
    return Log::Info("All days Claimed.\nMaxLevel:{} LastDayCompleted:{} LastClaimedDay:{}", App::Game()->Level(),
                     days + 1, claimed);
  }
  // Chests are numbered from 1, so with 2 claimed this reads the prizes of the third.
  auto prizes = ReadPrizes(claimed + 1);
  if (!prizes) {
    return Log::Warning("<color=orange<b>Unable to load resources data:\n{}</b></color>\n", END_OF_DAY_PRIZES_FILE);
  }
  const auto popup = PopupManager::Create<PopupChest>("PopupChest");
  if (!popup) return;
  popup->bookKey_ = book_key;
  popup->onClose_ = std::move(on_close);
  popup->listPrizes_ = std::move(*prizes);
  PopupManager::Instance()->Show(popup);
}

void PopupChest::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) != "open") return Log::Info("<Unhandled> OnPopupPanelButtonClick:\n{}", button_tag);
  // The flag is never reset, so one popup opens one chest. A second tap would otherwise start a
  // second reveal, whose end would pay the prizes again.
  if (!isOpening_) Open();
}

void PopupChest::Open() {
  isOpening_ = true;
  animator_->SetTrigger("open");
  AudioManager::Play("Open_Gift");
  if (AnimationState* chest = boxSkeleton_->State()) {
    if (TrackEntry* opening = chest->SetAnimation(0, "open", false)) opening->mixDuration = 0.25f;
    // Queued behind the opening clip and looped, so the chest stays open under the reveal.
    chest->AddAnimation(0, "open_idle", true);
  }
  // Not a routine: another popup coming to the front would stop that, and leave this one unable to close.
  CallAfter(this, 1s, [this] {
    const Action close = Owned(this, [this] { Done([this] { Finish(); }); });
    RewardClaim::Show(listPrizes_, close, 0s, /*background_enabled=*/false, kRevealOffset);
  });
}

void PopupChest::Finish() {
  Game& game = *App::Game();
  // Items and count are both changed before the save, so a saved game holds the prizes together
  // with the chest marked as claimed.
  const int claimed = game.GetEndOfChapterClaimed(bookKey_);
  game.ItemsAdd(listPrizes_, "REWARDENDOFDAY");
  game.SetEndOfChapterClaimed(bookKey_, claimed + 1);
  game.Save(/*force=*/true);
  // Runs after the count has moved on, so a callback that asks HasPendingToClaim gets the new
  // answer.
  if (onClose_) onClose_();
}

}  // namespace tidemates
