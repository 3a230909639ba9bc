#include "home/preview/episode_preview.h"

#include "core/util/util.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(EpisodePreview);

void EpisodePreview::Describe(Schema<EpisodePreview>& schema) {
  schema.Field("title", &EpisodePreview::title_).Required();
  schema.Field("resume", &EpisodePreview::resume_).Required();
  schema.Field("cover", &EpisodePreview::cover_).Required();
}

void EpisodePreview::Init(const std::string& book_key, const std::vector<std::string>& texts, int episode_id, int,
                          std::vector<Action>, bool, bool) {
  title_->SetText(Core::Util::TryGetValue(texts, 0));
  resume_->SetText(Core::Util::TryGetValue(texts, 1));
  cover_->SetSprite(LibraryData::GetEpisodeCover(book_key, episode_id - 1));
}

}  // namespace tidemates
