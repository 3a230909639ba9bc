// tidemates-avatars PARTS SCRATCH BOOK_FOLDER: draws the people of the books listed in PARTS/looks.svg.
// In BOOK_FOLDER, {0} stands for the book's key.
#include <fmt/format.h>

#include <atomic>
#include <future>
#include <sstream>

#include "tools/avatars/exports.h"

namespace tidemates::art {
namespace {

// Makes one job for the player, covering each listed book, and one for each name in a book's cast,
// then draws the jobs on a few threads. Loading the parts, checking the cast and emptying the
// output folders are finished before the first thread starts. From then on the jobs share a
// library that they only read, and take their work from one counter.
constexpr int kWorkers = 4;
// Nothing else puts files here, so they are emptied of what an earlier run drew.
constexpr std::array kOwnFolders{"Avatars/Photoshop", "Avatars/Spine", "Avatars/Models", "Snapshots", "SnapshotsHD"};

struct Book {
  BookFolder folder;
  bool layered;
};

// One person and the books they are in.
struct Job {
  std::string key;
  std::vector<Book> books;
};

std::vector<Job> ListJobs(const PartLibrary& library, const std::filesystem::path& parts,
                          const std::string& book_folder) {
  // The player has to stay first: DrawAll reads the full list of books from jobs.front().
  std::vector<Job> jobs{{"player", {}}};
  for (const pugi::xml_node node : library.Find("books").children()) {
    const std::string key = node.attribute("key").value();
    const Book book{{key, fmt::format(fmt::runtime(book_folder), key)},
                    std::string_view(node.attribute("technique").value()) == "layered"};
    jobs.front().books.push_back(book);
    std::istringstream cast(node.attribute("cast").value());
    for (std::string member; cast >> member;) {
      RequireCastMember(library, parts, key, member);
      jobs.push_back({member, {book}});
    }
  }
  return jobs;
}

void Run(const Job& job, const PartLibrary& library, const std::filesystem::path& scratch) {
  Studio studio(library, scratch / job.key);
  const Figure figure(studio, job.key);
  // Writers compose from pointers to cutouts that were ordered while the writer was made. So the
  // orders are placed first, developed together, and written last, while the studio is still
  // alive.
  std::vector<std::pair<Writer, BookFolder>> writers;
  for (const auto& [folder, layered] : job.books) {
    writers.emplace_back(layered ? OrderLayeredAvatar(figure) : OrderSkeletalAvatar(figure), folder);
    writers.emplace_back(OrderPortraits(figure), folder);
    if (figure.IsPlayer()) writers.emplace_back(OrderClosetIcons(figure), folder);
  }
  studio.Develop();
  for (const auto& [write, folder] : writers) write(folder);
}

void DrawAll(const std::filesystem::path& parts, const std::filesystem::path& scratch, const std::string& book_folder) {
  PartLibrary library;
  library.LoadFolder(parts);
  const std::vector<Job> jobs = ListJobs(library, parts, book_folder);
  for (const Book& book : jobs.front().books) {
    for (const char* folder : kOwnFolders) std::filesystem::remove_all(book.folder.folder / folder);
  }
  std::atomic<size_t> next = 0;
  std::array<std::future<void>, kWorkers> workers;
  for (std::future<void>& worker : workers) {
    worker = std::async(std::launch::async, [&] {
      // The atomic next++ gives each index to one worker, so a slow person holds up one thread
      // while the others go on.
      for (size_t job = next++; job < jobs.size(); job = next++) Run(jobs[job], library, scratch);
    });
  }
  // get() rethrows a worker's exception. The remaining futures wait in their destructors, so no
  // worker outlives the locals it refers to.
  for (std::future<void>& worker : workers) worker.get();
}

}  // namespace
}  // namespace tidemates::art

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "usage: tidemates-avatars PARTS SCRATCH BOOK_FOLDER\n");
    return 2;
  }
  try {
    tidemates::art::DrawAll(argv[1], argv[2], argv[3]);
  } catch (const std::exception& error) {
    fmt::print(stderr, "tidemates-avatars: {}\n", error.what());
    return 1;
  }
}
