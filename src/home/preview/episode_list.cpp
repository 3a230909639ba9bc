// The season preview's list of episodes, and the drop-down and the cover that follow it from volume to volume.
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_groups.h"
#include "home/library/runner_library.h"
#include "home/preview/book_preview_canvas_ui.h"
#include "home/preview/episode_preview.h"

namespace tidemates {
namespace {

// Names the list-building routine, so that InitEpisodes and ClearCacheAndInstances can stop the
// one that InitEpisodes started.
constexpr char kRowBuild[] = "CR_LoadEpisodes";
constexpr int kRowsPerFrame = 3;

int EpisodeCount(const LibraryData::BookVolume& volume) { return static_cast<int>(volume.episodes.size()); }

// The number of volumes when the episode lies past them all.
int VolumeOf(const LibraryData::Book& book, int episode) {
  int index = 0;
  for (const auto& volume : book.volumes) {
    episode -= EpisodeCount(volume);
    if (episode > 0) ++index;
  }
  return index;
}

}  // namespace

// Forgets the record of the rows but leaves their objects in the scene. DeleteRows removes both.
void BookPreviewCanvasUI::ClearCache() {
  if (Constants::VERBOSE()) Log::Info("Clear Episodes Cache");
  isCaching_ = false;
  cacheEpisodesPreview_.reset();
}

void BookPreviewCanvasUI::ClearCacheAndInstances() {
  // The build stops before the rows go, because AddRow writes through cacheEpisodesPreview_, which
  // ClearCache empties.
  StopRoutine(kRowBuild);
  DeleteRows();
}

void BookPreviewCanvasUI::DeleteRows() {
  // Both templates are needed afterwards: BuildRows clones them, and RowPitch and TitlePitch
  // measure them.
  Core::Util::DeleteChilds(episodesRoot_->Object(), episodeTemplate_->Object(), volumeTemplate_);
  ClearCache();
}

// The step from the top of one row to the top of the next. The volume positions, the list's height
// and the scroll target are all worked out from these two pitches, so they must stay in agreement.
float BookPreviewCanvasUI::RowPitch() const { return episodeTemplate_->Object()->Size().y + episodesRoot_->Spacing(); }
float BookPreviewCanvasUI::TitlePitch() const { return volumeTemplate_->Size().y + episodesRoot_->Spacing(); }

void BookPreviewCanvasUI::InitEpisodes() {
  coverChange_.Stop();
  // A cover change stopped halfway would leave the cover partly transparent.
  cover_->SetAlpha(1);
  moving_.Kill();
  StopRoutine(kRowBuild);
  // Still set here, the flag means that a build was cut short. BuildRows records the cache before
  // its first row, so without this the unfinished list would be reused as a whole one.
  if (isCaching_) DeleteRows();
  StartRoutine(CR_LoadEpisodes(), kRowBuild);
  title_->SetText(currentBook_ ? currentBook_->GetName() : "");
  subtitle_->SetText(
      currentBook_ ? fmt::format("Released -  {} of {} episodes", currentBook_->episodes, currentBook_->episodesTotal)
                   : "");
}

// Needs currentBook_ to be set. When the last played episode lies past every volume, the drop-down
// shows the first name, while SetupLibraryUI gets the volume count itself, which MoveToVolume
// takes as the end of the list.
void BookPreviewCanvasUI::InitVolumesDropdown() {
  std::vector<std::string> names;
  for (const auto& volume : currentBook_->volumes) names.push_back(volume.name);
  const int volume = VolumeOf(*currentBook_, LastPlayed());
  StartRoutine(SetupLibraryUI(volume));
  volumesDropdown_->SetOptions(names);
  volumesDropdown_->SetValueWithoutNotify(volume < std::ssize(names) ? volume : 0);
  // Clearing first keeps one handler however often the drop-down is set up.
  volumesDropdown_->onValueChanged.Clear();
  volumesDropdown_->onValueChanged.Subscribe(this, [this](int chosen) {
    AudioManager::Play("Ui_Tap_Basic");
    MoveToVolume(chosen, 0.1s);
  });
}

Routine BookPreviewCanvasUI::CR_LoadEpisodes() {
  if (currentBook_ == nullptr) {
    Log::Warning("Unable to find CurrentBook Info!");
    DeleteRows();
    opening_ = false;
    co_return;
  }
  Log::Info("LoadEpisodes. Unlocked <color=orange><b>{}</b></color> Episodes", currentBook_->episodes);
  const int last = LastPlayed();

  // Holds the offset at which each volume ends, in ascending order as GetVolumeByPosition needs.
  // With a heading pitch of 60 and a row pitch of 100, volumes of 2 and 3 episodes end at 260 and
  // 620.
  volumePositions_.clear();
  float end = 0;
  for (const auto& volume : currentBook_->volumes) {
    end += TitlePitch() + RowPitch() * static_cast<float>(EpisodeCount(volume));
    volumePositions_.push_back(end);
  }
  // Must follow the loop above, since the volume in view is looked up in those positions.
  CheckScroll();

  if (cacheEpisodesPreview_ && cacheEpisodesPreview_->bookKey != currentBook_->key) {
    Log::Info("Another Book View cache. Force Reset");
    DeleteRows();
  }
  // A cloud save may have replaced the progress, and a row built for the old one would set it back.
  if (cacheEpisodesPreview_ && cacheEpisodesPreview_->last != last) DeleteRows();

  // Read after both checks, which may drop the cache, and before BuildRows, which fills it.
  const bool reused = cacheEpisodesPreview_.has_value();
  UpdateStatus();
  isCaching_ = true;
  if (!reused) co_await BuildRows(last);
  isCaching_ = false;
  closing_ = false;
  // BuildRows has a wait of 0.2s of its own, so a reused list waits that long here and a new one
  // hardly at all.
  co_await Wait(reused ? 0.2s : 0.01s);
  OnFinishOpen();
}

// The book must stay the same until the build ends or is stopped: headings come from `shown`,
// while AddRow reads currentBook_. The cache keeps `last` so that a later opening can tell whether
// the rows still match the progress.
Routine BookPreviewCanvasUI::BuildRows(int last) {
  const LibraryData::Book& shown = *currentBook_;
  Log::Info("<color=white>BookPreviewCanvasUI</color> - Create UI Episodes cache for book {}", shown.key);
  cacheEpisodesPreview_ = cacheEpisodes{shown.key, last};
  // The page slides in first.
  co_await Wait(0.2s);
  int episode = 0;
  for (const auto& volume : shown.volumes) {
    const Ref<SceneObject> heading = Instantiate(volumeTemplate_, episodesRoot_->Object());
    heading->Child(0)->GetComponent<Label>()->SetText(volume.name);
    heading->SetActive(true);
    for (int place = 0; place < EpisodeCount(volume); ++place) {
      AddRow(volume.episodes[place], ++episode, place, last);
      // Spreads the cost of creating rows over frames. The count runs across volumes, so the
      // pauses come after episodes 3, 6, 9 and so on.
      if (episode % kRowsPerFrame == 0) co_await NextFrame();
    }
  }
}

void BookPreviewCanvasUI::AddRow(const std::vector<std::string>& texts, int episode, int place_in_volume, int last) {
  std::vector<Action> actions;
  // Episode 1 is open even when nothing has been played. With `last` at 4, episodes 1 to 4 get
  // actions, 1 to 3 count as completed and 4 is playable. A later released row has no actions,
  // which Init shows as locked.
  if (episode <= std::max(last, 1)) {
    actions.emplace_back([] { AudioManager::Play("Ui_Tap_Basic"); });
    // Keeps the book the row was built for, so a tap does not depend on what currentBook_ has
    // become.
    actions.emplace_back([shown = currentBook_, episode] {
      const auto runner = RunnerLibrary::GetInstance();
      if (episode == 1) return runner->OnPlayNewBook(*shown);
      runner->OnGameEvent("continueBook", shown->key, std::to_string(episode));
    });
  }
  const Ref<EpisodePreview> row = Instantiate(episodeTemplate_, episodesRoot_->Object());
  cacheEpisodesPreview_->list[episode - 1] = row;
  row->Object()->SetName(fmt::format("Episode{}", episode));
  const bool completed = episode < last;
  // Can hold together with `completed`, when progress is past the released episodes. Init lets
  // unreleased win.
  const bool unreleased = episode > currentBook_->episodes;
  row->Init(currentBook_->key, texts, episode, place_in_volume, actions, completed, unreleased);
  SetActive(row, true);
}

void BookPreviewCanvasUI::OnFinishOpen() {
  ShowGroup(hideOnDisplay_, false);
  // No autosave follows a look at the list, so what the player has seen is saved here.
  const Ref<Game> game = App::Game();
  // Saves only when the number differs, so opening the same list again writes nothing.
  if (game->SeenEpisodesGet(currentBook_->key) != currentBook_->episodes) {
    game->SeenEpisodesSet(currentBook_->key, currentBook_->episodes);
    game->Save();
  }
  opening_ = false;
}

Routine BookPreviewCanvasUI::SetupLibraryUI(int volume) {
  co_await EndOfFrame();
  // The spare row lets the last one scroll clear of the play button.
  const Ref<SceneObject> list = episodesRoot_->Object();
  list->SetSize({list->Size().x, RowPitch() * static_cast<float>(currentBook_->episodesTotal + 1) +
                                     TitlePitch() * static_cast<float>(currentBook_->volumes.size())});
  // MoveToVolume limits its target by the height of this parent, so the new size has to be laid
  // out before the jump. The waits below give it a frame.
  ForceRebuildLayout(list->Parent());
  co_await NextFrame();
  co_await EndOfFrame();
  MoveToVolume(volume, 0s);
}

// A volume past the last gives the episodes of the whole book, and volume 0 gives 0.
int BookPreviewCanvasUI::CountPreviousEpisodes(int volume) const {
  int count = 0;
  for (int i = 0; i < volume && i < std::ssize(currentBook_->volumes); ++i)
    count += EpisodeCount(currentBook_->volumes[i]);
  return count;
}

int BookPreviewCanvasUI::GetVolumeByPosition() const {
  const float offset = episodesRoot_->Object()->Parent()->AnchoredPosition().y;
  // Finds the first volume that ends at or after the offset. With ends at 260 and 620, offset 260
  // is still volume 0, 261 is volume 1, and 700 is held to volume 1. Without positions the result
  // is -1.
  const auto volume = std::ranges::lower_bound(volumePositions_, offset) - volumePositions_.begin();
  return static_cast<int>(std::min(volume, std::ssize(volumePositions_) - 1));
}

// Gives -1 for a volume later than the one being played, and otherwise the volume itself. IDs
// count from 1: when the volume with ID 2 is being played, indexes 0 and 1 come back unchanged and
// index 2 gives -1. A playing episode without info holds nothing back.
int BookPreviewCanvasUI::GetMaxVolumeAvailable(int volume) const {
  if (currentBook_ == nullptr) return -1;
  const auto* playing = currentBook_->GetEpisodeInfo(App::Game()->PlayingEpisodeGet(currentBook_->key));
  return playing != nullptr && playing->volume->ID - 1 < volume ? -1 : volume;
}

void BookPreviewCanvasUI::MoveToVolume(int volume, Seconds time) {
  constexpr int kEpisodesPastTheEnd = 3;
  // Carries the target past the previous volume's end. Exactly on that end, GetVolumeByPosition
  // would still name the previous volume.
  constexpr float kOvershoot = 10;
  const int last = LastPlayed();
  const int before = CountPreviousEpisodes(volume);
  const int size =
      volume < std::ssize(currentBook_->volumes) ? EpisodeCount(currentBook_->volumes[volume]) : kEpisodesPastTheEnd;
  // Goes to the last played episode if it belongs to this volume, otherwise to the volume's first
  // row. With volumes of 10, moving to volume 1 gives row 13 when `last` is 14 and row 10 when it
  // is 25. Row -1, when nothing has been played, is caught by the clamp below.
  const int row = last >= before && last <= before + size ? last - 1 : before;

  const Ref<SceneObject> content = episodesRoot_->Object()->Parent();
  // Content shorter than its viewport gives 0, which keeps the clamp's upper bound from falling
  // below its lower one.
  const float reach = std::max(content->Size().y - content->Parent()->Size().y, 0.0f);
  const float y = std::clamp(
      RowPitch() * static_cast<float>(row) + TitlePitch() * static_cast<float>(volume) + kOvershoot, 0.0f, reach);
  // A move still running would pull the content away from the new target.
  KillTweens(content);
  if (time < 0.001s) return content->SetAnchoredPosition({content->AnchoredPosition().x, y});
  moving_ = MoveYTo(content, y, time);
}

void BookPreviewCanvasUI::CheckScroll() {
  // Set without notifying, because the drop-down's handler would answer a scroll by moving the
  // list itself.
  volumesDropdown_->SetValueWithoutNotify(GetVolumeByPosition());
  if (currentBook_ == nullptr) return Log::Warning("No book loaded, cancel CoverChange...");
  // One change runs at a time. A running one checks the position again by itself, so it needs no
  // restart.
  if (!coverChange_.Running() && !CoverIsCurrent()) coverChange_ = StartRoutine(CoverChange());
}

bool BookPreviewCanvasUI::CoverIsCurrent() const {
  // An empty coverID_ matches no volume, not even -1, so a cover is then loaded.
  return coverID_ == GetMaxVolumeAvailable(GetVolumeByPosition()) && coverBook_ == book;
}

Routine BookPreviewCanvasUI::CoverChange() {
  // The list may move on while a cover fades in.
  while (!CoverIsCurrent()) {
    // Another book's cover is not shown at all.
    for (Seconds left = coverBook_ == book ? 0.2s : 0s; left > 0s; left -= Time::Delta()) {
      cover_->SetAlpha(static_cast<float>(left / 0.2s));
      co_await NextFrame();
    }
    while (moving_.Active()) co_await NextFrame();
    // The list may have come back to the volume whose cover is already set. That cover is kept,
    // and the last line makes it opaque again.
    if (CoverIsCurrent()) break;

    // Chosen after the movement ends, so volumes merely scrolled past load no cover. Both fields
    // are stored before the fade so that the loop compares the list with the cover now on show.
    coverID_ = GetMaxVolumeAvailable(GetVolumeByPosition());
    coverBook_ = book;
    cover_->SetSprite(LibraryData::GetVolumeCover(book, *coverID_));
    for (Seconds shown{}; shown < 0.25s; shown += Time::Delta()) {
      cover_->SetAlpha(static_cast<float>(shown / 0.25s));
      co_await NextFrame();
    }
  }
  // The fade-in loop ends before it sets a full 1, and the break above leaves the cover faded out.
  cover_->SetAlpha(1);
}

}  // namespace tidemates
