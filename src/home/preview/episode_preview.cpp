/*
 * Fills one row and puts it in one of four states: unreleased, completed, playable or locked. Init
 * settles the state first, and the texts, the visible objects and the button follow from it.
 * Describe binds the scene references by name, and Init checks the number, the button and the
 * animated group before using them.
 */
#include "home/preview/episode_preview.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/anim/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(EpisodePreview);

void EpisodePreview::Describe(Schema<EpisodePreview>& schema) {
  schema.Field("title", &EpisodePreview::title_).Required();
  schema.Field("titleLocked", &EpisodePreview::titleLocked_);
  schema.Field("titleUnreleased", &EpisodePreview::titleUnreleased_);
  schema.Field("number", &EpisodePreview::number_);
  schema.Field("resume", &EpisodePreview::resume_).Required();
  schema.Field("cover", &EpisodePreview::cover_).Required();
  schema.Field("button", &EpisodePreview::button_);
  schema.Field("groupAnim", &EpisodePreview::groupAnim_);
  schema.Field("playableContent", &EpisodePreview::playableContent_);
  schema.Field("playableContentTickets", &EpisodePreview::playableContentTickets_);
  schema.Field("notPlayableContent", &EpisodePreview::notPlayableContent_);
  schema.Field("contentCompleted", &EpisodePreview::contentCompleted_);
  schema.Field("contentUnreleased", &EpisodePreview::contentUnreleased_);
}

void EpisodePreview::Init(const std::string& book_key, std::span<const std::string> texts, int episode_id,
                          int anim_delay, const std::vector<Action>& callbacks, bool completed, bool unreleased) {
  // With 10 episodes released and progress at 12, episode 11 arrives as both, and shows as
  // unreleased.
  completed = completed && !unreleased;
  const bool playable = !unreleased && !completed && !callbacks.empty();
  // What the other three leave over, so exactly one state holds.
  const bool locked = !unreleased && !completed && !playable;

  episodeID = episode_id;
  if (number_) number_->SetText(fmt::format("{} {}", App::T("episode"), episode_id));
  title_->SetText(Core::Util::TryGetValue(texts, 0));
  resume_->SetText(unreleased ? App::T("episodeUnreleasedInfo")
                   : locked   ? App::T("episodeLockedInfo")
                              : Core::Util::TryGetValue(texts, 1));
  // Covers count from 0, so episode 1 asks for 0. An unreleased episode asks for -1.
  cover_->SetSprite(LibraryData::GetEpisodeCover(book_key, unreleased ? -1 : episode_id - 1));

  SetActive(title_, completed || playable);
  SetActive(titleLocked_, locked);
  SetActive(titleUnreleased_, unreleased);
  SetActive(contentCompleted_, completed);
  SetActive(playableContent_, playable);
  // If the stored episode is 5, a playable episode 6 shows the ticket note and episode 5 does not.
  SetActive(playableContentTickets_, playable && App::Game()->TicketEpisodesGet(App::Book()) < episode_id);
  SetActive(notPlayableContent_, locked);
  SetActive(contentUnreleased_, false);
  if (button_) button_->SetInteractable(playable);
  if (playable && button_) {
    for (const Action& callback : callbacks) button_->onClick.Subscribe(this, callback);
  }

  ForceRebuildLayout(Object());
  // Place 0 starts at 100 and place 3 at 3100. All take 0.2s, so lower rows travel faster.
  if (groupAnim_)
    MoveXTo(groupAnim_, 0, 0.2s).From(100 + 1000 * static_cast<float>(anim_delay)).WithEase(Ease::OutQuart);
}

}  // namespace tidemates
