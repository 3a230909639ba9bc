// What the stand-ins were told, one JSON object a line: {"time": epoch ms, "event": "ads.load", ...}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/json.h"

namespace tidemates::services {

// A full file becomes "<file>.old", replacing the one before, so the two stay under twice the limit.
class Journal {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  explicit Journal(Path file) : file_(std::move(file)) {}

  // `details` is an object, or null. It must hold no key, token or code.
  void Write(std::string_view event, const Json& details) const;
  // The lines of one happening, in one append, which a kill leaves whole or not at all. False when it failed.
  struct Entry {
    std::string event;
    Json details;
  };
  bool Write(const std::vector<Entry>& entries) const;
  // Oldest first.
  std::vector<Json> Read() const;
  void Clear() const;

 private:
  Path OldFile() const { return file_.string() + ".old"; }

  Path file_;
};

}  // namespace tidemates::services
