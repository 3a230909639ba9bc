/*
 * Loads the library catalogue and answers lookups of groups, books, book information and covers.
 * `Init` reads the text and hands it to `Load`, which parses it, fills in keys and volume numbers,
 * and makes it the current root. Before that, and after `Unload`, catalogue lookups give null or
 * an empty list. A book's information is read when first asked for and cached by lower-case key;
 * reading it also registers the book's cast and closet. Books and groups are handed out as
 * pointers into the catalogue.
 */
#include "home/catalogue/library_data.h"

#include <algorithm>

#include "characters/cast/tidemates.h"
#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "home/catalogue/book_info.h"
#include "home/catalogue/book_paths.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

// These are both the number in a "tile" file name and the index into `kTileSizes`, so a cover and
// the tile that replaces it have the same shape.
constexpr int kVolumeTile = 3;
constexpr int kEpisodeTile = 4;

template <class Record>
std::vector<const Record*> SortedByOrder(const OrderedMap<std::string, Record>& records) {
  std::vector<const Record*> sorted;
  for (const auto& [key, record] : records) {
    // Inserting after records of equal order keeps ties as the catalogue has them: a, b and c with
    // orders 2, 1 and 2 come out as b, a, c.
    sorted.insert(std::ranges::upper_bound(sorted, record.order, {}, &Record::order), &record);
  }
  return sorted;
}

// Pixels, by tile: the logo (0), the wide tiles of the shelves and popups (1, 2), the square one (3) and the small
// square of an episode (4). The home's cells have these shapes.
constexpr std::pair<int, int> kTileSizes[] = {{1024, 448}, {1024, 512}, {1024, 256}, {1024, 1024}, {640, 640}};

Sprite LoadCover(std::string_view book_key, std::string_view file) {
  return ResourcesEx::LoadSprite(fmt::format("{}{}/{}", LibraryData::RESOURCES_ROOT_PATH_COVERS, book_key, file));
}

// A book need not draw its volumes and episodes: their covers give way to its tiles, with a warning that names the
// cover it looked for.
Sprite LoadCoverOrTile(std::string_view kind, std::string_view book_key, std::string_view file, int tile_size) {
  const Sprite cover = LoadCover(book_key, file);
  if (cover) return cover;
  Log::Warning("<color=red>UNABLE TO FIND {} COVER</color> '{}' PATH:{}{}/{}", kind, book_key,
               LibraryData::RESOURCES_ROOT_PATH_COVERS, book_key, file);
  return LibraryData::GetCover(book_key, tile_size);
}

bool IsNumber(std::string_view text) {
  // `all_of` is true for an empty text, hence the first test. Without it "vol_" would pass as a
  // numbered cover.
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

REGISTER_COMPONENT(LibraryData);

void LibraryData::Info::Describe(Schema<Info>& schema) {
  schema.Field("version", &Info::version);
  schema.Field("info", &Info::info);
}

void LibraryData::Root::Describe(Schema<Root>& schema) {
  schema.Field("info", &Root::info).Required();
  schema.Field("groups", &Root::groups).Required();
}

void LibraryData::BookGroup::Describe(Schema<BookGroup>& schema) {
  schema.Field("order", &BookGroup::order);
  schema.Field("tileSize", &BookGroup::tileSize);
  schema.Field("name", &BookGroup::name);
  schema.Field("books", &BookGroup::books);
}

// A group without an English name shows its key after a question mark, as "?new".
std::string LibraryData::BookGroup::GetName() const { return name.contains("en") ? name.at("en") : '?' + key; }

std::vector<const LibraryData::Book*> LibraryData::BookGroup::GetSortedBooks() const { return SortedByOrder(books); }

const LibraryData::Book* LibraryData::BookGroup::GetBook(std::string_view book_key) const {
  return books.Find(ToLower(book_key));
}

const LibraryData::Book* LibraryData::BookGroup::GetBookByID(int id) const {
  // The number comes out of each book's key, so this goes through the books one by one, and the
  // first match wins.
  for (const auto& [book_key, book] : books) {
    if (book.GetID() == id) return &book;
  }
  return nullptr;
}

// A missing file is reported and gives false; a `DataError` from reading or parsing ends in the
// handler below with the same result.
bool LibraryData::Init() try {
  const std::string path = Game::Deployment.LIBRARY_FILE();
  Log::Info("Loading library from `{}`", path);
  const std::optional<std::string> json = ResourcesEx::LoadText(path);
  if (!json) {
    Log::Error("Missing library `{}`", path);
    return false;
  }
  Load(*json);
  initialized_ = true;
  return true;
} catch (const DataError& error) {
  Log::Error("ERROR LOADING LIBRARY: {}", error.what());
  initialized_ = false;
  return false;
}

void LibraryData::Load(std::string_view json) {
  // Parsing ends before anything is appended, so bad JSON leaves the current root as it was. A new
  // catalogue is added beside the earlier ones and does not overwrite them.
  Root& root = catalogues_.emplace_back(FromJson<Root>(ParseJson(json)));
  for (auto& [group_key, group] : root.groups) {
    // Only the field is lower-cased; the map keeps the catalogue's spelling. Lookups search the
    // map with a lower-case key, so the catalogue has to write its keys that way.
    group.key = ToLower(group_key);
    for (auto& [book_key, book] : group.books) {
      book.key = ToLower(book_key);
      // This has to come before any request for an episode, because the book's episode list takes
      // over these numbers.
      book.NumberVolumes();
    }
  }
  root_ = &root;
  Log::Info("<color=yellow><b> -- LIBRARY DATA --</b></color> Loaded Version {} ({})", root.info.version,
            root.info.info);
}

void LibraryData::Unload() {
  // Only the pointer is cleared; catalogues and cached book information stay in memory.
  // `GetBookInfo` tests the root first, so it gives null even for a cached book.
  root_ = nullptr;
  initialized_ = false;
}

std::vector<const LibraryData::BookGroup*> LibraryData::GetSortedBooksGroups() const {
  return root_ != nullptr ? SortedByOrder(root_->groups) : std::vector<const BookGroup*>();
}

const LibraryData::BookGroup* LibraryData::GetBookGroup(std::string_view key) const {
  return root_ != nullptr ? root_->groups.Find(ToLower(key)) : nullptr;
}

std::vector<const LibraryData::Book*> LibraryData::GetAllBooks() const {
  std::vector<const Book*> all;
  if (root_ == nullptr) return all;
  // The books come in catalogue order, without regard to their `order` fields.
  for (const auto& [group_key, group] : root_->groups) {
    for (const auto& [book_key, book] : group.books) all.push_back(&book);
  }
  return all;
}

std::vector<std::string> LibraryData::GetAllBookKeys() const {
  std::vector<std::string> keys;
  for (const Book* book : GetAllBooks()) keys.push_back(book->key);
  return keys;
}

const LibraryData::Book* LibraryData::GetBook(std::string_view book_key) const {
  if (book_key.empty()) Log::Warning("INVALID BOOK IN 'GetBook'!");
  if (book_key.empty() || root_ == nullptr) return nullptr;
  // A book that is in several groups is taken from the first of them.
  for (const auto& [group_key, group] : root_->groups) {
    if (const Book* book = group.GetBook(book_key)) return book;
  }
  return nullptr;
}

const LibraryData::Book* LibraryData::GetBook() const { return GetBook(App::Book()); }

const LibraryData::Book* LibraryData::GetBookByID(int id) const {
  const std::vector<const Book*> all = GetAllBooks();
  const auto found = std::ranges::find(all, id, &Book::GetID);
  return found != all.end() ? *found : nullptr;
}

bool LibraryData::IsBookCompleted(std::string_view book_key) const {
  const Book* book = GetBook(book_key);
  // After the last episode the playing number is one past the total: of 12 episodes, 12 is still
  // being played and 13 means completed. An unknown book is not completed.
  return book != nullptr && App::Game()->PlayingEpisodeGet(book->key) > book->episodesTotal;
}

bool LibraryData::HasBookInfo(std::string_view book_key) {
  const std::string key = ToLower(book_key);
  // This looks only for the file, so it works without a loaded catalogue.
  return ResourcesEx::Find(BookResource(key, key), ResourceKind::Text).has_value();
}

std::shared_ptr<const BookInfo> LibraryData::GetBookInfo(std::string_view book_key, bool use_cache) {
  const std::string key = ToLower(book_key);
  if (root_ == nullptr) return nullptr;
  // With `use_cache` false the file is read again, and a good result replaces the cached one.
  if (const auto cached = book_infos_.find(key); use_cache && cached != book_infos_.end()) {
    if (Constants::VERBOSE()) Log::Info("Using Cache for Book Info: <b><color=orange>{}</color></b>", key);
    return cached->second;
  }

  const std::string path = BookResource(key, key);
  const std::string json = ResourcesEx::LoadText(path).value_or("");
  if (json.empty()) {
    Log::Warning("<color=orange>GetBookInfo</color> - Not found file: {}", path);
    // An empty file counts as missing. The old entry is dropped and the absence is not cached, so
    // a later call finds the file once it is there.
    book_infos_.erase(key);
    return nullptr;
  }
  if (Platform::Current().IsDevelopmentBuild()) Log::Info("Loaded Book Info: <b><color=orange>{}</color></b>", key);
  // The outer optional is empty when parsing fails, the inner one when the data holds no record.
  // Both end up as an invalid file.
  auto record = TryParseRecord<std::optional<BookInfo>>(json).value_or(std::nullopt);
  if (!record) {
    Log::Warning("GetBookInfo - Invalid file: {}", path);
    return nullptr;
  }

  const auto info = std::make_shared<const BookInfo>(std::move(*record));
  // A cache hit returns before this point, so cast and closet are registered once for each reading
  // of the file.
  App::GetTidemates()->AddAvatarList(info->avatarsInfo, info->tag);
  Closet::SetClosetCache(key, *info);
  return book_infos_[key] = info;
}

void LibraryData::ResetBooksCache() {
  Log::Info("-- RESET BOOKS/CLOSET CACHE --");
  // Records already handed out live on through their shared pointers. The closet's cache is filled
  // from the same records and so is cleared along with them.
  book_infos_.clear();
  Closet::ResetCache();
}

Sprite LibraryData::GetCover(std::string_view book_key, int tile_size) {
  Sprite cover = LoadCover(book_key, fmt::format("tile{}", tile_size));
  if (!cover) {
    Log::Warning("<color=red>UNABLE TO FIND BOOK COVER</color> '{}' PATH:{}{}/tile{}", book_key,
                 RESOURCES_ROOT_PATH_COVERS, book_key, tile_size);
  }
  return cover;
}

Sprite LibraryData::GetVolumeCover(std::string_view book_key, int volume) {
  // Volumes are counted from 0 here and from 1 in the file names: volume 0 is "vol_01".
  return LoadCoverOrTile("VOLUME", book_key, fmt::format("vol_{:02}", volume + 1), kVolumeTile);
}

Sprite LibraryData::GetEpisodeCover(std::string_view book_key, int full_episode) {
  // Episode 0 of the whole book is "ep_01", and the small square tile stands in for it.
  return LoadCoverOrTile("FULL-EPISODE", book_key, fmt::format("ep_{:02}", full_episode + 1), kEpisodeTile);
}

Sprite LibraryData::GetEpisodeCover(std::string_view book_key, int volume, int episode) {
  // Volume 0, episode 2 is "ep_1_3", without leading zeros. The large square tile stands in for
  // it.
  return LoadCoverOrTile("EPISODE", book_key, fmt::format("ep_{}_{}", volume + 1, episode + 1), kVolumeTile);
}

std::optional<std::pair<int, int>> LibraryData::CoverSize(std::string_view file) {
  // The length allows a single digit, and the digit has to be an index into `kTileSizes`: "tile4"
  // gives 640 by 640, while "tile5" and "tile12" end up with no size.
  if (file.starts_with("tile") && file.size() == 5 && IsNumber(file.substr(4)) && file[4] - '0' < 5) {
    return kTileSizes[file[4] - '0'];
  }
  if (file.starts_with("vol_") && IsNumber(file.substr(4))) return kTileSizes[kVolumeTile];
  if (!file.starts_with("ep_")) return std::nullopt;
  const std::string_view rest = file.substr(3);
  const std::size_t cut = rest.find('_');
  // An underscore tells the two kinds of episode cover apart. "ep_07" has none and is a small
  // square; "ep_1_3" has one and is a large square; "ep_1_3_2" fails the number test below and has
  // no size.
  if (cut == std::string_view::npos) return IsNumber(rest) ? std::optional(kTileSizes[kEpisodeTile]) : std::nullopt;
  if (IsNumber(rest.substr(0, cut)) && IsNumber(rest.substr(cut + 1))) return kTileSizes[kVolumeTile];
  return std::nullopt;
}

std::string LibraryData::GetVolumeResume(std::string_view book_key, int episode_id) const {
  const Book* book = GetBook(book_key);
  const BookEpisode* episode = book != nullptr ? book->GetEpisodeInfo(episode_id) : nullptr;
  if (episode == nullptr) return {};
  return fmt::format("<color=#3C91DC><b>{}</b></color>\n{}", episode->volume->name, episode->volume->resume);
}

std::string LibraryData::GetVolumeResume(std::string_view book_key) const {
  return GetVolumeResume(book_key, App::Game()->PlayingEpisodeGet(book_key));
}

std::string LibraryData::GetEpisodeResume(std::string_view book_key, int episode_id) const {
  const Book* book = GetBook(book_key);
  if (book == nullptr) return {};
  // This comes before the episode lookup because the playing episode of a completed book is past
  // the last one. Whatever episode was asked for, the closing text is the answer.
  if (IsBookCompleted(book_key)) return book->finished;
  const BookEpisode* episode = book->GetEpisodeInfo(episode_id);
  if (episode == nullptr) return {};
  return fmt::format("<color=#ffffff><b>{}</b></color>\n{}", episode->name, episode->resume);
}

std::string LibraryData::GetEpisodeResume(std::string_view book_key) const {
  // Without a game state there is no playing episode to ask for, and the text is empty.
  return App::Game() ? GetEpisodeResume(book_key, App::Game()->PlayingEpisodeGet(book_key)) : "";
}

}  // namespace tidemates
