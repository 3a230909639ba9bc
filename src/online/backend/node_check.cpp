#include "online/backend/node_check.h"

#include <fmt/core.h>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "engine/base/strings.h"
#include "services/backend/tree_database.h"

namespace tidemates {
namespace {

// Parts that the database may give back as a list, when their keys are 0, 1, 2... The story variables are weighed as
// they are read, and those that cannot be read leave this device's.
constexpr std::string_view kListsAllowed[] = {"saveslots", "questprogress", "abtests"};

constexpr std::int64_t kMostEpisodes = 9999;

// Of a node that the game takes: each upload writes it whole, with what the game adds as it is played, so it must stay
// well within one write.
constexpr std::size_t kMostValues = services::kMaxValuesPerWrite / 2;
constexpr std::size_t kMostBytes = services::kMaxBytesPerWrite / 2;

struct Count {
  std::string_view key;
  std::int64_t high;
};

// The status's numbers that the player sees or spends; the tree keeps them as decimal texts.
constexpr Count kStatusCounts[] = {{"gems", kMaxBalance}, {"tickets", kMaxBalance}, {"gamesplayed", kMaxBalance}};
constexpr Count kBookCounts[] = {{"episode", kMostEpisodes}, {"ticket_episodes", kMostEpisodes}};

std::optional<std::int64_t> WholeNumber(const Json& value) {
  if (value.is_string()) return ParseInt64(value.get_ref<const std::string&>());
  if (value.is_number_float() && value.get<double>() != std::floor(value.get<double>())) return std::nullopt;
  return AsInteger(value);
}

std::string CountFault(const Json& node, const Count& count, std::string_view part) {
  const Json& value = Member(node, count.key);
  if (value.is_null()) return {};
  const std::optional<std::int64_t> number = WholeNumber(value);
  if (number && *number >= 0 && *number <= count.high) return {};
  return fmt::format("its {}/{} is {:.40}, not a whole number from 0 to {}", part, count.key, DumpJson(value),
                     count.high);
}

// Counts up to `most` and a little past it, no further.
std::size_t CountValues(const Json& value, std::size_t most) {
  if (!value.is_structured()) return 1;
  std::size_t count = 0;
  for (const Json& child : value) {
    if (count > most) break;
    count += CountValues(child, most - count);
  }
  return count;
}

std::string SizeFault(const Json& node) {
  if (CountValues(node, kMostValues) > kMostValues) {
    return fmt::format("it holds more than {} values, too many to upload again (a write holds at most {})", kMostValues,
                       services::kMaxValuesPerWrite);
  }
  if (const std::size_t bytes = DumpJson(node).size(); bytes > kMostBytes) {
    return fmt::format("it takes {} bytes, too many to upload again (a write takes at most {})", bytes,
                       services::kMaxBytesPerWrite);
  }
  return {};
}

std::string ShapeFault(const Json& node, std::string_view part) {
  const Json& value = Member(node, part);
  if (value.is_null() || value.is_object()) return {};
  if (value.is_array() && std::ranges::find(kListsAllowed, part) != std::end(kListsAllowed)) return {};
  return fmt::format("its {} is not a JSON object", part);
}

std::string StatusFault(const Json& status) {
  for (const Count& count : kStatusCounts) {
    if (std::string fault = CountFault(status, count, "status"); !fault.empty()) return fault;
  }
  const Json& book = Member(status, "lastbook");
  if (!book.is_null() && !(book.is_string() && IsBookKey(book.get_ref<const std::string&>()))) {
    return fmt::format("its status/lastbook {:.40} names no book", DumpJson(book));
  }
  return {};
}

std::string LibraryFault(const Json& library) {
  for (const auto& [book, entry] : library.items()) {
    if (!IsBookKey(book)) return fmt::format("its library holds \"{:.40}\", which names no book", book);
    if (!entry.is_object()) return fmt::format("its library/{} is not a JSON object", book);
    for (const Count& count : kBookCounts) {
      if (std::string fault = CountFault(entry, count, "library/" + book); !fault.empty()) return fault;
    }
  }
  return {};
}

}  // namespace

bool IsBookKey(std::string_view key) {
  constexpr std::size_t kLongest = 64;
  return !key.empty() && key.size() <= kLongest &&
         std::ranges::all_of(key, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::string NodeFault(const Json& node) {
  if (!node.is_object()) return "it is not a JSON object";
  if (std::string fault = SizeFault(node); !fault.empty()) return fault;
  for (const std::string_view part : Game::kTopNodes) {
    if (std::string fault = ShapeFault(node, part); !fault.empty()) return fault;
  }
  if (std::string fault = StatusFault(Member(node, "status")); !fault.empty()) return fault;
  return LibraryFault(Member(node, "library"));
}

}  // namespace tidemates
