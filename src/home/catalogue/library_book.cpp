/*
 * Works out what a single book can tell of itself: its number, its episodes, its scene and prefab
 * names, its download state and the paths of its resources. `NumberVolumes` has to run before an
 * episode is asked for, since the episode list copies its numbers. That list is built on the first
 * request and kept, with pointers into `volumes`, so the volumes must stay unchanged from then on.
 * Paths start from `key`, which has to be set first.
 */
#include <utility>

#include "core/app/app.h"
#include "core/util/util.h"
#include "engine/base/strings.h"
#include "home/catalogue/book_paths.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

std::optional<std::string> EpisodeText(const LibraryData::BookVolume& volume, int episode, std::size_t element) {
  // The episode is counted from 0 within its volume.
  if (episode < 0 || episode >= std::ssize(volume.episodes)) return std::nullopt;
  const std::vector<std::string>& texts = volume.episodes[episode];
  // An episode is a list of texts, with the name at 0 and the summary at 1. A shorter list gives
  // no value for what it lacks.
  return element < texts.size() ? std::optional(texts[element]) : std::nullopt;
}

}  // namespace

void LibraryData::BookVolume::Describe(Schema<BookVolume>& schema) {
  schema.Field("name", &BookVolume::name);
  schema.Field("resume", &BookVolume::resume);
  schema.Field("episodes", &BookVolume::episodes);
}

std::optional<std::string> LibraryData::BookVolume::GetEpisodeName(int volume_episode_id) const {
  return EpisodeText(*this, volume_episode_id, 0);
}

std::optional<std::string> LibraryData::BookVolume::GetEpisodeResume(int volume_episode_id) const {
  return EpisodeText(*this, volume_episode_id, 1);
}

void LibraryData::Book::Describe(Schema<Book>& schema) {
  schema.Field("episodes", &Book::episodes);
  schema.Field("episodesTotal", &Book::episodesTotal);
  schema.Field("order", &Book::order);
  schema.Field("mature", &Book::mature);
  schema.Field("name", &Book::name);
  schema.Field("serie", &Book::serie);
  schema.Field("resume", &Book::resume);
  schema.Field("finished", &Book::finished);
  schema.Field("tags", &Book::tags);
  schema.Field("assets", &Book::assets);
  schema.Field("volumes", &Book::volumes);
  schema.Field("scene", &Book::scene);
  schema.Field("closet", &Book::closet);
  schema.Field("creation", &Book::creation);
}

int LibraryData::Book::GetID() const {
  const std::vector<std::string> parts = Split(key, '_');
  // The number is the second part of the key: "tale_12" gives 12. A key with no underscore, or
  // with something other than a number there, gives -1.
  return parts.size() > 1 ? ParseInt(parts[1]).value_or(-1) : -1;
}

// A book names a scene only when it has its own; the closet and creation prefabs below work the
// same way.
std::string LibraryData::Book::GetBookScene() const { return scene.empty() ? Constants::SCENE_NARRATIVE : scene; }

std::string LibraryData::Book::GetBookCloset() const { return closet.empty() ? Constants::CLOSET_PREFAB : closet; }

std::string LibraryData::Book::GetBookCreation() const {
  return creation.empty() ? Constants::CREATION_PREFAB : creation;
}

std::string LibraryData::Book::GetTags() const { return Join(tags, " \u00B7 "); }

std::string LibraryData::Book::ToString() const { return fmt::format("<b>{}</b> ({})", key, name); }

void LibraryData::Book::NumberVolumes() {
  // Both counts start at 1, and episodes run on from one volume to the next: volumes of 3 and 2
  // episodes start at episodes 1 and 4.
  int volume_id = 1;
  int episode_id = 1;
  for (BookVolume& volume : volumes) {
    volume.ID = volume_id++;
    volume.firstEpisodeID = episode_id;
    episode_id += static_cast<int>(volume.episodes.size());
  }
}

void LibraryData::Book::BuildEpisodeList() const {
  // The list exists from here on even if it stays empty, so a book without episodes is not gone
  // through again at each request.
  episode_list_.emplace();
  for (const BookVolume& volume : volumes) {
    for (int place = 0; place < std::ssize(volume.episodes); ++place) {
      // `ID` counts through the whole book and `volumeEpisodeID` from 0 within the volume: in a
      // volume that starts at episode 4, place 1 is episode 5.
      episode_list_->push_back({.ID = volume.firstEpisodeID + place,
                                .volume = &volume,
                                .volumeEpisodeID = place,
                                .name = volume.GetEpisodeName(place).value_or(""),
                                .resume = volume.GetEpisodeResume(place).value_or("")});
    }
  }
  Log::Info("-- CACHE Book#{}: Episode Volume Cache Completed. Found {} episodes, {} volumes --", GetID(),
            episode_list_->size(), volumes.size());
}

const LibraryData::BookEpisode* LibraryData::Book::GetEpisodeInfo(int episode_id) const {
  if (!episode_list_) BuildEpisodeList();
  // The numbers have no gaps, so episode 5 is at index 4. Zero, negative numbers and those past
  // the end give null. The pointer leads into the kept list.
  return episode_id >= 1 && episode_id <= std::ssize(*episode_list_) ? &(*episode_list_)[episode_id - 1] : nullptr;
}

std::vector<std::string> LibraryData::Book::LookupEpisodeBlurb(int episode_id) const {
  const BookEpisode* episode = GetEpisodeInfo(episode_id);
  // An unknown episode still gives two strings, both empty, so a caller can read the name and the
  // summary without checking the size.
  if (episode == nullptr) return std::vector<std::string>(2);
  return {episode->name, episode->resume};
}

bool LibraryData::Book::CheckRequireDownload() const {
  // A book that lists no assets has nothing to fetch, and no resource is looked up for it.
  if (assets.empty()) return false;
  Log::Info("<color=orange>--- Checking Downloable content for <b>{}</b> ---</color>", key);
  // This is the book's information file, named like its folder. Without it a download is needed
  // whatever the tags say.
  if (!ResourcesEx::Find(PathOf(key), ResourceKind::Text)) {
    Log::Warning("! NOT FOUND Downloable book file <color=red>{}</color>", key);
    return true;
  }
  // The check stops at the first asset without a good tag, so the log may name just one of
  // several.
  return !std::ranges::all_of(assets, [this](const std::string& asset) { return HasDownloadTag(asset); });
}

bool LibraryData::Book::HasDownloadTag(std::string_view asset) const {
  const std::string path = PathOf(fmt::format("downloadTags/{}", asset));
  const std::optional<Resource> tag = ResourcesEx::Find(path, ResourceKind::Text);
  // Reading can throw as well as finding nothing. Either way the asset counts as absent, which
  // leads to a download and not to an error in the caller.
  try {
    if (!tag || tag->Read().empty()) {
      Log::Warning("! {} Downloable book file <color=red>{}</color>", tag ? "EMPTY DATA in" : "NOT FOUND", path);
      return false;
    }
  } catch (const DataError& error) {
    Log::Warning("! ERROR in Downloable book file <color=red>{}</color>\n{}", path, error.what());
    return false;
  }
  if (Constants::VERBOSE()) Log::Info("FOUND Downloable book file {}", path);
  return true;
}

std::string LibraryData::Book::PathOf(std::string_view file) const { return BookResource(key, file); }

std::string LibraryData::Book::GetPathTemplate(std::string_view file) const { return PathOf("Prefabs/").append(file); }

std::string LibraryData::Book::GetPathCutscene(std::string_view file) const {
  // The suffix is added only where it is lacking, so "intro" and "intro_CTS" lead to the same
  // file.
  return GetPathCutsceneFolder().append(file).append(file.ends_with("_CTS") ? "" : "_CTS");
}

std::string LibraryData::Book::GetPathCutsceneFolder() const { return PathOf("Cutscenes/"); }

Sprite LibraryData::Book::GetCharacterSnapshot(std::string_view character_key, std::string_view exp,
                                               std::string_view clothes) const {
  return ResourcesEx::LoadSprite(PathOf(fmt::format("Snapshots/{}_{}_{}", character_key, exp, clothes)));
}

Sprite LibraryData::Book::GetCharacterNavigation(std::string_view character_key) const {
  const std::string character(character_key);
  // The order sets the priority: the book's own icon, then a photo in persistent data, and last
  // the icon with an underscore before its name. If that is missing too, the result is an empty
  // sprite.
  if (Sprite icon = ResourcesEx::LoadSprite(PathOf("Navigation/" + character))) return icon;
  if (Sprite photo = Core::Util::LoadTidematePhotoFromPersistentData(App::Book(), character + ".png")) return photo;
  const std::string path = PathOf("Navigation/_" + character);
  Sprite icon = ResourcesEx::LoadSprite(path);
  if (!icon) Log::Warning("NAVIGATION - Not found character Icon: {}", path);
  return icon;
}

}  // namespace tidemates
