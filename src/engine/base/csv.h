// Comma-separated text with a header row and standard quoting.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

//   const CsvTable table = CsvTable::Parse(text);
//   for (std::size_t row = 0; row < table.RowCount(); ++row) Use(table.Field(row, "KEY"), table.Field(row, "VALUE"));
class CsvTable {
 public:
  // Skips a byte-order mark and empty lines, and keeps the blanks around a field. Throws `DataError` for a
  // quoted field that never ends.
  static CsvTable Parse(std::string_view text);

  const std::vector<std::string>& Header() const { return header_; }
  std::optional<std::size_t> Column(std::string_view name) const;
  // The header does not count.
  std::size_t RowCount() const { return rows_.size(); }
  std::size_t FieldCount(std::size_t row) const { return rows_.at(row).size(); }
  // Empty where the row is short. Throws `DataError` for a column that the header does not name.
  std::string_view Field(std::size_t row, std::string_view column) const;

 private:
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

// One row with its line break, fields quoted where they need it.
std::string CsvLine(std::span<const std::string> fields);

}  // namespace tidemates
