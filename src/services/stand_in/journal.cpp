/*
 * Appends events to a file as JSON lines and reads them back. A write builds its whole text in
 * memory, moves a full file aside, and then appends once, so a batch never spans the old file and
 * the new one.
 */
#include "services/stand_in/journal.h"

#include <fstream>

#include "engine/base/clock.h"
#include "engine/base/strings.h"

namespace tidemates::services {
namespace {

constexpr size_t kMaxLineBytes = 16 << 10;

}  // namespace

void Journal::Write(std::string_view event, const Json& details) const {
  Write(std::vector<Entry>{{.event = std::string(event), .details = details}});
}

bool Journal::Write(const std::vector<Entry>& entries) const {
  std::string lines;
  for (const auto& [event, details] : entries) {
    const Json head = {{"time", EpochMilliseconds(DeviceClock().Now())}, {"event", event}};
    Json entry = head;
    // Details are merged over the head, so a "time" or "event" key in them would replace the
    // head's own.
    if (details.is_object()) entry.update(details);
    std::string line = DumpJson(entry);
    if (line.size() > kMaxLineBytes) {
      entry = head;
      // Keeps 2048 bytes of the long line, which leaves room for its quotes and backslashes to be
      // escaped a second time.
      entry["truncated"] = line.substr(0, kMaxLineBytes / 8);
      line = DumpJson(entry);
    }
    lines += line + '\n';
  }
  if (lines.empty()) return true;

  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  // With 1048000 bytes on disk, 600 more would pass the limit of 1048576, so the file is moved
  // first. A missing file sets the error and skips this.
  if (!error && size + lines.size() >= kMaxFileBytes) std::filesystem::rename(file_, OldFile(), error);
  std::ofstream journal(file_, std::ios::app);
  journal << lines;
  // Closing flushes the buffer, so a failed write shows in the result below.
  journal.close();
  return !journal.fail();
}

std::vector<Json> Journal::Read() const {
  std::vector<Json> entries;
  for (const Path& file : {OldFile(), file_}) {
    for (const std::string& line : Split(ReadFile(file).value_or(""), '\n', EmptyParts::Drop)) {
      if (std::optional<Json> entry = TryParseJson(line)) entries.push_back(*std::move(entry));
    }
  }
  return entries;
}

void Journal::Clear() const {
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
  std::filesystem::remove(OldFile(), ignored);
}

}  // namespace tidemates::services
