// tidemates-texts OUTPUT TABLE...
//
// Joins the features' KEY,VALUE tables into one language table. A key that occurs twice is an error.
#include <fmt/core.h>

#include <array>
#include <map>
#include <span>
#include <string>

#include "engine/base/csv.h"
#include "engine/base/error.h"
#include "engine/base/files.h"

namespace tidemates {
namespace {

// A fault of the row on `line`.
struct RowError : DataError {
  RowError(int line, const std::string& what) : DataError(what), line(line) {}
  int line;
};

// The line on which a row of `key` starts: the first such row, or with `second` the one after it.
int LineOfKey(const std::string& text, const std::string& key, bool second = false) {
  int line = 1, seen = 0;
  for (std::size_t start = 0; start < text.size(); ++line) {
    const std::size_t end = text.find('\n', start);
    const std::string_view row = std::string_view(text).substr(start, end - start);
    if (row.starts_with(key + ",") && seen++ == int(second)) return line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 1;
}

class LanguageTable {
 public:
  void Add(const std::string& file) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) throw DataError("cannot be read");
    const CsvTable table = CsvTable::Parse(*text);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      const std::string key(table.Field(row, "KEY"));
      if (key.empty()) throw DataError(fmt::format("row {} has no key", row + 1));
      if (table.FieldCount(row) != table.Header().size()) {
        throw RowError(LineOfKey(*text, key),
                       fmt::format("the row of \"{}\" does not fit the header; quote a text that holds a comma", key));
      }
      const auto [owner, added] = owners_.try_emplace(key, fmt::format("{}:{}", file, LineOfKey(*text, key)));
      if (!added) {
        throw RowError(
            LineOfKey(*text, key, owner->second.starts_with(file + ":")),
            fmt::format("the key \"{}\" is already in {}: give one of them another key", key, owner->second));
      }
      csv_ += CsvLine(std::array{key, std::string(table.Field(row, "VALUE"))});
    }
  }

  const std::string& Csv() const { return csv_; }

 private:
  // The file that each key came from.
  std::map<std::string, std::string> owners_;
  std::string csv_ = "KEY,VALUE\n";
};

}  // namespace
}  // namespace tidemates

int main(int argc, char** argv) {
  if (argc < 2) {
    fmt::print(stderr, "usage: tidemates-texts OUTPUT TABLE...\n");
    return 2;
  }
  tidemates::LanguageTable table;
  for (const char* file : std::span(argv + 2, argv + argc)) {
    try {
      table.Add(file);
    } catch (const tidemates::RowError& error) {
      fmt::print(stderr, "{}:{}: error: {}\n", file, error.line, error.what());
      return 1;
    } catch (const std::exception& error) {
      fmt::print(stderr, "{}: error: {}\n", file, error.what());
      return 1;
    }
  }
  return tidemates::WriteFile(argv[1], table.Csv()) ? 0 : 1;
}
