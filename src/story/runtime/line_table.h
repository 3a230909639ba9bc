// The texts of a story's lines by id, and the way from a Line to what the player reads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "story/runtime/handlers.h"
#include "story/runtime/text.h"

namespace tidemates::Tessel {

class ILineLocalisationProvider {
 public:
  virtual ~ILineLocalisationProvider() = default;
  // Nothing for an unknown line. Throws FormatError.
  virtual std::optional<std::string> GetLocalisedTextForLine(const Line& line) const = 0;
};

// Fills a line's substitutions into its text in place of the usual way.
using CB_OverrideTextForLine = std::function<std::string(const Line& line, std::string base_text)>;

class LineTable {
 public:
  // `csv` has a header row with the columns "id" and "text". An id that is taken throws; the rows before it stay.
  void Add(std::string_view csv);
  void Clear() { strings_.clear(); }

  // The text with its substitutions and format functions applied; nothing for an unknown line.
  std::optional<std::string> TextFor(const Line& line, const std::string& locale_code,
                                     const CB_OverrideTextForLine& override_text = {}) const;

 private:
  NameTable<std::string> strings_;
};

}  // namespace tidemates::Tessel
