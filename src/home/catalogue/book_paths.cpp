/*
 * Builds the paths of a book's resources and the names of its episodes' start nodes.
 */
#include "home/catalogue/book_paths.h"

#include <fmt/format.h>

#include "home/catalogue/library_data.h"

namespace tidemates {

std::string BookResource(std::string_view book_key, std::string_view file) {
  // No slash is put between root and key, so the root has to end in one.
  return fmt::format("{}{}/{}", LibraryData::RESOURCES_ROOT_PATH_DATA, book_key, file);
}

std::string EpisodeNode(int book_id, int episode) { return fmt::format("S{:02}_E{:03}", book_id, episode); }

std::string EpisodeProgramPath(std::string_view book_key, int book_id, int episode) {
  // Book 12, episode 7 gives "Narrative/Narrative_S12_E007".
  return BookResource(book_key, "Narrative/Narrative_" + EpisodeNode(book_id, episode));
}

}  // namespace tidemates
