/*
 * Builds the grid of photo cards for the previewed book each time the page is enabled, and leads
 * from a tapped card to the bio view. OnEnabled has the bio view load the same book, then adds the
 * cards one by one and swaps the background if the book is another. A tap goes through Select,
 * which locks the page, to CR_Select, which plays the press before it shows the bio.
 */
#include "home/cast/characters_page.h"

#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/config/config.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "home/cast/cast_motion.h"
#include "home/cast/characters_page_bio.h"
#include "home/library/runner_library.h"
#include "home/preview/book_preview_canvas_ui.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

REGISTER_COMPONENT(CharactersPage);

void CharactersPage::Describe(Schema<CharactersPage>& schema) {
  schema.Field("photos", &CharactersPage::photos_).Required();
  schema.Field("bio", &CharactersPage::bio_).Required();
  schema.Field("charactersPageBio", &CharactersPage::charactersPageBio_).Required();
  schema.Field("photosParent", &CharactersPage::photosParent_).Required();
  schema.Field("photoBgParent", &CharactersPage::photoBgParent_).Required();
  schema.Field("myScrollRect", &CharactersPage::myScrollRect_).Required();
  schema.Field("gradientImages", &CharactersPage::gradientImages_);
}

void CharactersPage::OnEnabled() {
  const std::string book = BookPreviewCanvasUI::book;
  if (book.empty()) return;
  ShowBio(false);
  // Comes after the grid is shown: if the bio view sits under `bio_`, hiding that clears whatever
  // Load has built.
  charactersPageBio_->Load();
  DestroyChildren(photosParent_);
  photosDict_.clear();
  // Lifts a lock left by a selection that did not reach its end.
  lockedButtons_ = false;

  const auto runner = RunnerLibrary::GetInstance();
  const int limit = Config::GetMaxCharacterCards(book);
  int count = 0;
  Seconds delay{};
  for (const auto& [key, entry] : runner ? runner->GetCharacterCards(book) : CharacterCardTable::Cards()) {
    // Entries with an empty key count towards the limit too, though they get no card.
    if (++count > limit) break;
    // The delay grows with each card: 0.05 s for the first, 0.1 s for the second.
    if (!key.empty()) AddCard(book, key, entry.card.has_value(), delay += CastMotion::kStagger);
  }
  myScrollRect_->SetNormalizedPosition(Axis::Vertical, 1);
  // The cards are made anew each time, but the background stays while the book is the same.
  if (std::exchange(lastBook_, book) != book) ReplaceBackground(book);
}

void CharactersPage::ShowBio(bool shown) {
  SetActive(photos_, !shown);
  SetActive(bio_, shown);
}

void CharactersPage::AddCard(const std::string& book, const std::string& key, bool known, Seconds delay) {
  // A known "ann" keeps her key and uses "Photos/ANN"; an unknown one becomes "ann_unknown" and
  // uses "Photos/_UNKNOWN".
  const std::string character = known ? key : key + "_unknown";
  const std::string path = CastTemplatePath(book, "Photos/" + (known ? ToUpper(key) : "_UNKNOWN"));
  const Ref<SceneObject> card_template = ResourcesEx::LoadTemplate(path);
  if (!card_template) return Log::Warning("Failed to load the photo template {}", path);

  const Ref<SceneObject> card = Instantiate(card_template, photosParent_);
  card->SetName(character);
  photosDict_[character] = card;
  if (const auto button = card->GetComponent<Button>()) {
    button->onClick.Subscribe(this, [this, character] { Select(character); });
    if (known) button->SetInteractable(true);
  }
  if (const auto name = card->GetComponentInChildren<Label>())
    name->SetText(App::GetTidemates()->GetInGameName(character));
  if (const auto ground = card->Find("Root/Gradient (1)"); ground && !known && !gradientImages_.empty()) {
    // This card is already in the map, and known cards advance the turn as well. As the fourth
    // card with three colours it takes index 1.
    ground->GetComponent<Image>()->SetColor(gradientImages_[photosDict_.size() % gradientImages_.size()]);
  }
  CastMotion::PopIn(card, delay);
}

void CharactersPage::ReplaceBackground(const std::string& book) {
  for (const auto& child : photoBgParent_->Children()) {
    // Spares the child that holds the scroll view, and with it the grid.
    if (!myScrollRect_->Object()->IsWithin(*child)) Destroy(child);
  }
  if (const auto background = InstantiateBehind(CastTemplatePath(book, "Bg/PhotosBg"), photoBgParent_)) {
    background->SetName("Runtime-PhotoBG");
  }
}

void CharactersPage::Select(const std::string& character) {
  // Further taps are ignored until CR_Select has opened the bio.
  if (lockedButtons_ || !charactersPageBio_->HasCard(character)) return;
  lockedButtons_ = true;
  StartRoutine(CR_Select(character));
}

// Takes the name by value, because the routine goes on after the caller's string may be gone.
Routine CharactersPage::CR_Select(std::string character) {
  AudioManager::Play("Ui_Tap_Basic");
  if (const auto card = photosDict_.find(character); card != photosDict_.end()) CastMotion::Press(card->second);
  co_await Wait(CastMotion::kPress);
  // The bio must be showing before the selection, since the marker is placed only on a portrait
  // that is active in the hierarchy.
  ShowBio(true);
  charactersPageBio_->Select(character, true, false);
  lockedButtons_ = false;
}

}  // namespace tidemates
