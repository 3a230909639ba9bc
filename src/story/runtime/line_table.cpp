/*
 * Loads line texts from CSV and turns a Line into the text to show. Add fills the table, across
 * several calls if need be; TextFor looks up the id, fills in the substitutions and then expands
 * the format functions.
 */
#include "story/runtime/line_table.h"

#include "engine/base/csv.h"
#include "story/runtime/errors.h"
#include "story/runtime/format_functions.h"

namespace tidemates::Tessel {
namespace {

CsvTable ReadTable(std::string_view csv) {
  try {
    return CsvTable::Parse(csv);
  } catch (const std::runtime_error& error) {
    // Gives callers the runtime's own error type for a malformed table.
    throw DecodeError(std::string("The line table cannot be read: ") + error.what());
  }
}

}  // namespace

void LineTable::Add(std::string_view csv) {
  const CsvTable table = ReadTable(csv);
  // A table without rows passes even if it lacks these columns.
  if (table.RowCount() > 0 && !(table.Column("id") && table.Column("text"))) {
    throw DecodeError("A line table needs the columns id and text.");
  }
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    const std::string id(table.Field(row, "id"));
    if (!strings_.emplace(id, table.Field(row, "text")).second) throw InvalidArgument("Duplicate line id " + id);
  }
}

std::optional<std::string> LineTable::TextFor(const Line& line, const std::string& locale_code,
                                              const CB_OverrideTextForLine& override_text) const {
  const auto found = strings_.find(line.ID);
  if (found == strings_.end()) return std::nullopt;

  std::string text = found->second;
  if (override_text) {
    text = override_text(line, std::move(text));
  } else {
    for (std::size_t i = 0; i < line.Substitutions.size(); ++i) Substitute(text, i, line.Substitutions[i]);
  }
  // Comes last so that a substitution can supply the quoted value on which a format function
  // chooses. This also applies to overridden text.
  return ExpandFormatFunctions(std::move(text), locale_code);
}

}  // namespace tidemates::Tessel
