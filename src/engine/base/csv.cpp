/*
 * Reads and writes comma-separated text with libcsv. `CsvTable::Parse` feeds the text through
 * callbacks that gather fields into rows, then splits off the first row as the header. `Field`
 * searches that header on each call, and `CsvLine` goes the other way, from fields to one quoted
 * line.
 */
#include "engine/base/csv.h"

#include <csv.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// libcsv hands its callbacks a bare pointer, so the state travels through `self`. Fields pile up
// in `row` until a row end moves them to `rows` and leaves `row` empty for the next.
struct Collector {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;

  static void OnField(void* data, std::size_t size, void* self) {
    static_cast<Collector*>(self)->row.emplace_back(std::string_view(static_cast<const char*>(data), size));
  }
  static void OnRowEnd(int /*terminator*/, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    collector.rows.push_back(std::exchange(collector.row, {}));
  }
};

}  // namespace

CsvTable CsvTable::Parse(std::string_view text) {
  text = WithoutByteOrderMark(text);

  csv_parser parser;
  csv_init(&parser, 0);
  const std::unique_ptr<csv_parser, decltype(&csv_free)> release(&parser, csv_free);
  // libcsv strips spaces and tabs around unquoted fields by default; a test that matches nothing
  // keeps them.
  csv_set_space_func(&parser, [](unsigned char) { return 0; });
  Collector collector;
  const bool read =
      csv_parse(&parser, text.data(), text.size(), Collector::OnField, Collector::OnRowEnd, &collector) == text.size();
  // Strict only now: a stray quote inside a field is harmless, but an open one has swallowed every row after it.
  csv_set_opts(&parser, CSV_STRICT | CSV_STRICT_FINI);
  // `csv_fini` also delivers a last row that has no line break, so it must run before the rows are
  // used.
  if (!read || csv_fini(&parser, Collector::OnField, Collector::OnRowEnd, &collector) != 0) {
    throw DataError(fmt::format("CSV row {} has a quoted field that never ends", collector.rows.size() + 1));
  }

  CsvTable table;
  if (collector.rows.empty()) return table;
  table.header_ = std::move(collector.rows.front());
  collector.rows.erase(collector.rows.begin());
  table.rows_ = std::move(collector.rows);
  return table;
}

std::optional<std::size_t> CsvTable::Column(std::string_view name) const {
  // With duplicate names the first column wins.
  const auto found = std::ranges::find(header_, name);
  if (found == header_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - header_.begin());
}

std::string_view CsvTable::Field(std::size_t row, std::string_view column) const {
  const std::optional<std::size_t> index = Column(column);
  if (!index) throw DataError(fmt::format("CSV has no column \"{}\"", column));
  const std::vector<std::string>& fields = rows_.at(row);
  return *index < fields.size() ? fields[*index] : std::string_view();
}

std::string CsvLine(std::span<const std::string> fields) {
  std::string line;
  for (const std::string& field : fields) {
    // Comparing addresses spots the first field even when a later one holds equal text.
    if (&field != fields.data()) line += ',';
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    // Without a buffer, `csv_write` only returns the length needed, counting the outer quotes and
    // the doubled inner ones: a"b needs 6.
    std::string quoted(csv_write(nullptr, 0, field.data(), field.size()), '\0');
    csv_write(quoted.data(), quoted.size(), field.data(), field.size());
    line += quoted;
  }
  return line + '\n';
}

}  // namespace tidemates
