/*
 * Turns a catalogue group into a shelf of tiles that can be tapped. The group looks up its entry
 * by key, sizes its grid and clones a template tile for the books it shows; a tile then takes its
 * cover, marks and progress from the library and the saved game. The group's tile size decides
 * both the shape of the cells and the cover that a tile loads. A tap goes to the current runner as
 * "clickBook" with the book's key, so no book is opened here.
 */
#include "home/library/shelves.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "core/util/routine_extensions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/slider.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(LibraryBookUI);
REGISTER_COMPONENT(LibraryGroupUI);

// The fixed size serves until the end of the frame, when the grid's width can be read: a right
// edge at 1150 gives cells of 1080 by 270. An inactive owner keeps the fixed size.
void UseWideCells(const Ref<Component>& owner, const Ref<GridLayout>& grid) {
  grid->SetCellSize({1024, 256});
  if (!owner->Object()->ActiveInHierarchy()) return;
  RoutineExtensions::DoOnEndOfFrame(owner, [grid] {
    constexpr float kMargins = 70;
    const float width = grid->Object()->OffsetMax().x - kMargins;
    grid->SetCellSize({width, width / 4});
  });
}

void LibraryBookUI::Describe(Schema<LibraryBookUI>& schema) {
  schema.Field("cover", &LibraryBookUI::cover_).Required();
  schema.Field("logo", &LibraryBookUI::logo_).Required();
  schema.Field("newIcon", &LibraryBookUI::newIcon_).Required();
  schema.Field("newChaptersIcon", &LibraryBookUI::newChaptersIcon_).Required();
  schema.Field("progress", &LibraryBookUI::progress_).Required();
}

void LibraryBookUI::Setup(int tile_size, const std::string& book_key) {
  tileSize_ = tile_size;
  bookKey_ = book_key;
  Object()->SetName(book_key);
  Reload();
  Object()->SetActive(true);
  const int seen = App::Game()->SeenEpisodesGet(book_key);
  // The two marks exclude each other. With 10 episodes, 0 seen shows the first, 7 seen the second,
  // and 10 seen neither.
  newIcon_->SetActive(seen == 0);
  newChaptersIcon_->SetActive(seen != 0 && seen < App::Library()->GetBook(book_key)->episodes);
  SetProgressSlider();
  GetComponent<Button>()->onClick.Subscribe(this, &LibraryBookUI::OnTap);
}

bool LibraryBookUI::Reload() {
  cover_->SetSprite(LibraryData::GetCover(bookKey_, tileSize_));
  const bool square = tileSize_ != 1 && tileSize_ != 2;
  SetActive(logo_, square);
  if (square) logo_->SetSprite(LibraryData::GetCover(bookKey_, 0));
  return true;
}

void LibraryBookUI::SetProgressSlider() {
  const int next_episode = App::Game()->PlayingEpisodeGet(bookKey_);
  progress_->SetMaxValue(static_cast<float>(App::Library()->GetBook(bookKey_)->episodesTotal));
  progress_->SetValue(static_cast<float>(next_episode));
  // At 1 the player has no episode behind them yet, so the bar stays hidden as it does at 0.
  SetActive(progress_, next_episode > 1);
}

void LibraryBookUI::OnTap() {
  AudioManager::Play("Ui_Tap_Basic");
  App::GetRunner()->OnClick({"clickBook", bookKey_, Object()});
}

void LibraryGroupUI::Describe(Schema<LibraryGroupUI>& schema) {
  schema.Field("groupLabel", &LibraryGroupUI::groupLabel_).Required();
  schema.Field("grid", &LibraryGroupUI::grid_).Required();
  schema.Field("bookTemplate", &LibraryGroupUI::bookTemplate_).Required();
}

bool LibraryGroupUI::Setup(const std::string& key) {
  const LibraryData::BookGroup* group = App::Library()->GetBookGroup(key);
  // Thrown before anything on the shelf has changed.
  if (group == nullptr) throw DataError("The catalogue has no group " + key);
  tileSize_ = group->tileSize;
  groupLabel_->SetText(group->GetName());
  SetGridSize(tileSize_);
  // The template itself must not show as a tile; a clone's `Setup` switches the clone on.
  SetActive(bookTemplate_, false);
  for (const LibraryData::Book* book : group->GetSortedBooks()) {
    // A negative order keeps a book off the shelf.
    if (book->order >= 0) Instantiate(bookTemplate_, bookTemplate_->Object()->Parent())->Setup(tileSize_, book->key);
  }
  return true;
}

void LibraryGroupUI::SetGridSize(int tile_size) {
  if (tile_size == 2) return UseWideCells(this, grid_);
  grid_->SetCellSize(tile_size == 1 ? Vec2(512, 256) : Vec2(1024, 1024));
}

// A strip can only be measured while active, so showing the group sizes it again.
void LibraryGroupUI::OnEnabled() {
  if (tileSize_ != 0) SetGridSize(tileSize_);
}

}  // namespace tidemates
