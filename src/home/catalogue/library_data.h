// The catalogue of books, reached as `App::Library()`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

struct BookInfo;

// Incomplete: loads no catalogue.
class LibraryData : public Component {
 public:
  static constexpr char RESOURCES_ROOT_PATH_DATA[] = "Books/BooksData/";

  struct Info {
    std::string version;
    std::string info;
  };
  struct BookVolume {
    int ID = 0;  // from 1
  };
  struct BookEpisode {
    const BookVolume* volume = nullptr;
    int volumeEpisodeID = 0;  // from 0
    std::string name;
  };
  struct Book {
    int GetID() const { return -1; }
    const BookEpisode* GetEpisodeInfo(int /*episode_id*/) const { return nullptr; }

    std::string GetBookScene() const { return "6_Narrative"; }

    std::string key;
    int episodes = 0;
    int episodesTotal = 0;
  };
  struct BookGroup {
    std::vector<const Book*> GetSortedBooks() const { return {}; }
  };

  bool Init() { return false; }
  bool Initialized() const { return false; }
  const Info* GetFileInfo() const { return nullptr; }
  const Book* GetBook(std::string_view /*book_key*/) const { return nullptr; }
  const Book* GetBookByID(int /*id*/) const { return nullptr; }
  const BookInfo* GetBookInfo(std::string_view /*book_key*/, bool /*use_cache*/) { return nullptr; }
  std::vector<const BookGroup*> GetSortedBooksGroups() const { return {}; }
};

}  // namespace tidemates
