/*
 * Offers an episode with its blurb and its price, and hands the player's consent back to the
 * caller. `Show` stores both callbacks, fills the popup through `Initialize` and then displays it.
 * A press on play leads through `Play`, with the ticket store in between when tickets are short,
 * to `OnResumed`, which runs the caller's action and closes the popup.
 */
#include "home/episodes/popup_preview_episode.h"

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/popups/popup_manager.h"
#include "core/widgets/readouts.h"
#include "home/catalogue/library_data.h"
#include "home/episodes/episode_service_provider.h"
#include "home/preview/episode_preview.h"

namespace tidemates {
namespace {

IEpisodeService& Episodes() { return EpisodeServiceProvider::EpisodeService(); }

}  // namespace

REGISTER_COMPONENT(PopupPreviewEpisode);

void PopupPreviewEpisode::Describe(Schema<PopupPreviewEpisode>& schema) {
  schema.Base<Popup>();
  schema.Field("costButton", &PopupPreviewEpisode::costButton_);
  schema.Field("episode", &PopupPreviewEpisode::episode_).Required();
}

void PopupPreviewEpisode::Show(const std::string& book_id, int next_episode_no, Action on_resume, Action on_hide) {
  const auto popup = PopupManager::Create<PopupPreviewEpisode>(PopupId);
  // When no popup can be made, `on_hide` still runs at once, so a caller that waits for it can go
  // on.
  if (!popup) return on_hide ? on_hide() : void();
  popup->onResume_ = std::move(on_resume);
  popup->onHide_ = std::move(on_hide);
  popup->Initialize(book_id, next_episode_no);
  PopupManager::Instance()->Show(popup);
}

bool PopupPreviewEpisode::CanShow() { return !Episodes().AreReleasedEpisodesFinished(App::Book()); }

void PopupPreviewEpisode::Initialize(const std::string& book_id, int next_episode_no) {
  // The book should be the current one: the blurb and the price go by `book_id`, but `CanShow` and
  // `Play` ask about `App::Book()`.
  const LibraryData::Book* book = App::Library()->GetBook(book_id);
  if (book == nullptr) throw std::invalid_argument("bookId");
  if (!CanShow()) throw std::logic_error("Book is finished. Check status with CanShow. first");

  episodeNo_ = next_episode_no;
  episode_->Object()->SetName(fmt::format("EPISODE {:02}", episodeNo_));
  episode_->Init(book->key, book->LookupEpisodeBlurb(episodeNo_), episodeNo_, 0, {[] {}}, false, false);
  if (costButton_) costButton_->SetCost(Episodes().EpisodeCost(book_id, episodeNo_));
}

void PopupPreviewEpisode::DebugInitialize() {
  // Without a next episode the number is 0, which costs nothing.
  Initialize(App::Book(), Episodes().NextEpisode(App::Book()).value_or(0));
}

void PopupPreviewEpisode::OnEnabled() {
  // An episode can begin while the popup is still up, for instance from within `on_resume`. `Hide`
  // may then run twice, but it empties `onHide_` the first time and so passes the callback on only
  // once.
  App::signals.On<EpisodeBeginSignal>().Subscribe(this, [this](const EpisodeBeginSignal&) { Hide(); });
}

void PopupPreviewEpisode::OnDisabled() { App::signals.On<EpisodeBeginSignal>().Unsubscribe(this); }

void PopupPreviewEpisode::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) == "play") {
    Play();
  } else {
    Hide();
  }
}

void PopupPreviewEpisode::Play() {
  // The entry itself refuses an episode that cannot be played, and says so: no store comes before it.
  if (Episodes().CanAffordEpisode(App::Book(), episodeNo_) || !Episodes().CanOpenEpisode(App::Book(), episodeNo_)) {
    return OnResumed();
  }
  Episodes().TryPurchaseTickets(Owned(this, [this](bool) {
    // The price decides here, not whether the balance rose. If the player still cannot pay, the
    // popup stays open for another choice.
    if (Episodes().CanAffordEpisode(App::Book(), episodeNo_)) OnResumed();
  }));
}

void PopupPreviewEpisode::OnResumed() {
  // The callback is taken out before it runs, so a repeated call cannot start the episode twice.
  if (const Action on_resume = std::exchange(onResume_, nullptr)) on_resume();
  Hide();
}

}  // namespace tidemates
