// The catalogue of shelves, books, volumes and episodes, reached as `App::Library()`. It is read-only once loaded.
//
// Records are handed out as pointers, null for none. They stay good as long as this component, even across a new load.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tidemates {

struct BookInfo;

class LibraryData : public Component {
 public:
  static constexpr char RESOURCES_ROOT_PATH_DATA[] = "Books/BooksData/";
  static constexpr char RESOURCES_ROOT_PATH_COVERS[] = "Books/Covers/";

  struct Info {
    static void Describe(Schema<Info>& schema);

    std::string version;
    std::string info;
  };

  struct BookVolume {
    static void Describe(Schema<BookVolume>& schema);

    // The episode counts from 0 within the volume.
    std::optional<std::string> GetEpisodeName(int volume_episode_id) const;
    std::optional<std::string> GetEpisodeResume(int volume_episode_id) const;

    std::string name;
    std::string resume;
    // Each holds the episode's name, then its blurb.
    std::vector<std::vector<std::string>> episodes;

    int ID = 0;              // from 1
    int firstEpisodeID = 0;  // from 1 across the book
  };

  struct BookEpisode {
    int ID = 0;  // from 1 across the book
    const BookVolume* volume = nullptr;
    int volumeEpisodeID = 0;  // from 0
    std::string name;
    std::string resume;
  };

  struct Book {
    struct DummyAssetFile {
      std::string version;
      std::string tag;
    };

    static void Describe(Schema<Book>& schema);

    const std::string& GetName() const { return name; }
    const std::string& GetSerie() const { return serie; }
    const std::string& GetResume() const { return resume; }
    const std::vector<std::string>& GetAssets() const { return assets; }
    int GetEpisodesReleased() const { return episodes; }
    int GetEpisodesTotal() const { return episodesTotal; }
    bool IsFullyReleased() const { return episodes >= episodesTotal; }
    // The number in the key ("sunmere_4"); -1 without one.
    int GetID() const;
    std::string GetBookScene() const;
    std::string GetBookCloset() const;
    std::string GetBookCreation() const;
    std::string GetTags() const;
    // For logs.
    std::string ToString() const;

    // The episode counts from 1 across the book.
    const BookEpisode* GetEpisodeInfo(int episode_id) const;
    // The name and the blurb; both empty for an episode that is not listed.
    std::vector<std::string> LookupEpisodeBlurb(int episode_id) const;

    // Whether some of the book's content is not among the loaded resources.
    bool CheckRequireDownload() const;

    std::string GetPathTemplate(std::string_view file) const;
    std::string GetPathCutscene(std::string_view file) const;
    std::string GetPathCutsceneFolder() const;
    Sprite GetCharacterSnapshot(std::string_view character_key, std::string_view exp, std::string_view clothes) const;
    Sprite GetCharacterNavigation(std::string_view character_key) const;

    std::string key;
    int episodes = 0;  // released
    int episodesTotal = 0;
    int order = 0;  // a negative one keeps the book off the shelves
    bool mature = false;
    std::string name;
    std::string serie;
    std::string resume;
    std::string finished;
    std::vector<std::string> tags;
    std::vector<std::string> assets;
    std::vector<BookVolume> volumes;
    std::string scene;
    std::string closet;
    std::string creation;

   private:
    friend class LibraryData;

    void NumberVolumes();
    void BuildEpisodeList() const;
    std::string PathOf(std::string_view file) const;
    bool HasDownloadTag(std::string_view asset) const;

    mutable std::optional<std::vector<BookEpisode>> episode_list_;
  };

  // A shelf.
  struct BookGroup {
    static void Describe(Schema<BookGroup>& schema);

    std::string GetName() const;
    std::vector<const Book*> GetSortedBooks() const;
    const Book* GetBook(std::string_view book_key) const;
    const Book* GetBookByID(int id) const;

    std::string key;
    int order = 0;
    int tileSize = 0;
    std::map<std::string, std::string> name;  // by language code
    OrderedMap<std::string, Book> books;
  };

  struct Root {
    static void Describe(Schema<Root>& schema);

    Info info;
    OrderedMap<std::string, BookGroup> groups;
  };

  // Loads the catalogue that the deployment names. A failure is logged.
  bool Init();
  // Throws `DataError`, and then the earlier catalogue stays.
  void Load(std::string_view json);
  void Unload();
  bool Initialized() const { return initialized_; }
  // Null when no catalogue is loaded.
  const Info* GetFileInfo() const { return root_ != nullptr ? &root_->info : nullptr; }

  // Queries may be in any case. Where several books match, the first in the file counts.
  std::vector<const BookGroup*> GetSortedBooksGroups() const;
  const BookGroup* GetBookGroup(std::string_view key) const;
  std::vector<const Book*> GetAllBooks() const;
  std::vector<std::string> GetAllBookKeys() const;
  const Book* GetBook(std::string_view book_key) const;
  // The current book.
  const Book* GetBook() const;
  const Book* GetBookByID(int id) const;
  bool IsBookCompleted(std::string_view book_key) const;

  // Null when the book's file is missing or faulty. Each reading of the file registers the book's cast and wardrobe.
  std::shared_ptr<const BookInfo> GetBookInfo(std::string_view book_key, bool use_cache = true);
  // Whether the book's information is on the device, which it is not before its bundle comes. Logs nothing.
  static bool HasBookInfo(std::string_view book_key);
  void ResetBooksCache();

  // Volumes and episodes count from 0 here. A missing cover gives way to one of the book's tiles.
  static Sprite GetCover(std::string_view book_key, int tile_size);
  static Sprite GetVolumeCover(std::string_view book_key, int volume);
  static Sprite GetEpisodeCover(std::string_view book_key, int full_episode);
  static Sprite GetEpisodeCover(std::string_view book_key, int volume, int episode);
  // The size in pixels, width and height, that the screens draw a cover at, by its name ("tile1", "vol_01", "ep_03",
  // "ep_1_2"); nothing for a name that no screen draws. A picture of another shape would be cropped.
  static std::optional<std::pair<int, int>> CoverSize(std::string_view file);

  // Rich texts of a title and a blurb. The episode counts from 1; without one it is the next to play.
  std::string GetVolumeResume(std::string_view book_key, int episode_id) const;
  std::string GetVolumeResume(std::string_view book_key) const;
  std::string GetEpisodeResume(std::string_view book_key, int episode_id) const;
  std::string GetEpisodeResume(std::string_view book_key) const;

 private:
  bool initialized_ = false;
  const Root* root_ = nullptr;
  // Replaced catalogues stay, because screens may still point into them.
  std::list<Root> catalogues_;
  std::map<std::string, std::shared_ptr<const BookInfo>> book_infos_;
};

}  // namespace tidemates
