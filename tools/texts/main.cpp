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
        throw DataError(fmt::format("the row of \"{}\" does not fit the header; quote a text that holds a comma", key));
      }
      const auto [owner, added] = owners_.try_emplace(key, file);
      if (!added) throw DataError(fmt::format("the key \"{}\" is already in {}", key, owner->second));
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
    } catch (const std::exception& error) {
      fmt::print(stderr, "{}: error: {}\n", file, error.what());
      return 1;
    }
  }
  return tidemates::WriteFile(argv[1], table.Csv()) ? 0 : 1;
}
