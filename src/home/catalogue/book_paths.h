// The logical paths of a book's resources.
#pragma once

#include <string>
#include <string_view>

namespace tidemates {

// `file` is relative to the book's folder; a folder keeps its closing slash.
std::string BookResource(std::string_view book_key, std::string_view file);
// The node that an episode's program starts at, such as `S01_E003`.
std::string EpisodeNode(int book_id, int episode);
// An A/B variant's program has the variant's suffix after this.
std::string EpisodeProgramPath(std::string_view book_key, int book_id, int episode);

}  // namespace tidemates
