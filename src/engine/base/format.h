// Format texts: patterns with numbered places, such as "S{0:00}_E{1:000}", as language tables and content paths use
// them. The culture is always English. For log lines and other text fixed in code, fmt is the better tool.
#pragma once

#include <array>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tidemates {

// One argument of Format. It refers to text without owning it.
class FormatArg {
 public:
  using Value = std::variant<std::string_view, bool, std::int64_t, float, double, std::chrono::milliseconds>;

  FormatArg(const char* text) : value_(std::string_view(text)) {}
  FormatArg(std::string_view text) : value_(text) {}
  FormatArg(const std::string& text) : value_(std::string_view(text)) {}
  FormatArg(bool value) : value_(value) {}
  FormatArg(std::integral auto value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  // A date is written as it stands: pass a local time to show local time.
  template <class Clock, class Duration>
  FormatArg(std::chrono::time_point<Clock, Duration> date)
      : value_(std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch())) {}

  // The value written by `format`:
  //   numbers  "" (shortest), "D2", "N0" (1,500), "F2", "P" (12.50 %), "X2", or a picture such as "00" or "#,##0.##"
  //   dates    "" or "G" (12/26/2026 1:05:09 PM), "g" (without seconds), "d", "t", or a picture: "yyyy/MM/dd HH:mm:ss"
  //   truth    "True" or "False"
  // Halves round away from zero.
  std::string ToText(std::string_view format = {}) const;

 private:
  Value value_;
};

std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args);

// Replaces each "{index}" or "{index:format}"; "{{" and "}}" stand for braces. Patterns also come from downloaded
// tables, so a place that is malformed or has no argument stays in the text instead of failing.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatWith(pattern, list);
}

// One value on its own: FormatValue(1500, "n0") is "1,500".
inline std::string FormatValue(FormatArg value, std::string_view format = {}) { return value.ToText(format); }

}  // namespace tidemates
