/*
 * Turns values and patterns into English text. FormatWith scans a pattern and hands the inside of
 * a brace pair to WritePlace, which picks the argument and calls ToText; that chooses by the held
 * type between plain text, WriteDate and WriteNumber. Finite numbers become strings of decimal
 * digits first, and rounding, percent scaling and grouping work on those characters; hexadecimal
 * is written by fmt from the integer itself. Nothing is kept between calls.
 */
#include "engine/base/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace tidemates {
namespace {

// A letter code with a larger count is read as a picture instead, which bounds the zeros that one
// short pattern can ask for.
constexpr std::size_t kMaxPrecision = 99;

// The whole text must be digits: empty text, a sign, a trailing letter or a value too large for
// size_t gives nothing.
std::optional<std::size_t> ParseDigits(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number as decimal digits, so that rounding acts on the digits a reader sees and not on their binary neighbour.
struct Decimal {
  bool negative = false;
  std::string whole;
  std::string fraction;

  template <class Number>
  static Decimal Of(Number value) {
    std::array<char, 512> buffer;
    char* end = nullptr;
    if constexpr (std::integral<Number>) {
      end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    } else {
      // The shortest digits that read back as the same Number, without an exponent. A float is not
      // widened first, so 0.1f gives 0.1 and not the longer digits of its double.
      end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed).ptr;
    }
    std::string_view text(buffer.data(), end);
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const std::size_t point = std::min(text.find('.'), text.size());
    return {negative, std::string(text.substr(0, point)), std::string(text.substr(std::min(point + 1, text.size())))};
  }

  void TimesHundred() {
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    whole += fraction.substr(0, 2);
    fraction.erase(0, 2);
  }

  void Round(std::size_t decimals) {
    // Read before the resize below cuts the digit off. For 2.675 at two decimals it is 5, so 67
    // becomes 68, though the nearest double lies just under 2.675.
    bool carry = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    // The carry runs from the last kept decimal into the whole part: 9.995 at two decimals turns
    // 99 into 00, then 9 into 0, and the insert below puts a 1 in front for 10.00.
    for (std::string* part : {&fraction, &whole}) {
      for (auto digit = part->rbegin(); carry && digit != part->rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
      }
    }
    if (carry) whole.insert(0, "1");
  }
};

struct NumberLayout {
  std::size_t min_whole = 1;
  std::size_t min_decimals = 0;
  std::size_t max_decimals = 0;
  bool grouped = false;
};

std::string Write(Decimal number, const NumberLayout& layout) {
  number.Round(layout.max_decimals);
  auto& [negative, whole, fraction] = number;
  // A whole part of zeros becomes empty, since erasing up to npos takes everything; min_whole then
  // decides whether a 0 returns, so the picture #.## writes 0.5 as .5.
  whole.erase(0, whole.find_first_not_of('0'));
  // Tested after rounding, so that -0.001 at two decimals is 0.00 without a minus.
  const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  if (whole.size() < layout.min_whole) whole.insert(0, layout.min_whole - whole.size(), '0');
  while (fraction.size() > layout.min_decimals && fraction.back() == '0') fraction.pop_back();
  if (layout.grouped) {
    // Works from the right, so that an insert never shifts the places still to come: 1234567 gets
    // commas at 4 and then at 1.
    for (std::size_t at = whole.size(); at > 3;) whole.insert(at -= 3, ",");
  }
  return (negative && !zero ? "-" : "") + whole + (fraction.empty() ? "" : ".") + fraction;
}

std::string WritePicture(Decimal number, std::string_view picture) {
  const std::size_t first = picture.find_first_of("0#");
  if (first == std::string_view::npos) return std::string(picture);
  const std::size_t end = picture.find_last_of("0#") + 1;
  const std::string_view digits = picture.substr(first, end - first);
  const std::string_view whole = digits.substr(0, digits.find('.'));
  const std::string_view fraction = digits.substr(std::min(whole.size() + 1, digits.size()));
  const auto zeros = [](std::string_view text) { return static_cast<std::size_t>(std::ranges::count(text, '0')); };
  if (picture.find('%') != std::string_view::npos) number.TimesHundred();
  const NumberLayout layout{zeros(whole), zeros(fraction), fraction.size(), whole.find(',') != std::string_view::npos};
  return fmt::format("{}{}{}", picture.substr(0, first), Write(std::move(number), layout), picture.substr(end));
}

template <class Number>
std::string WriteNumber(Number value, std::string_view format) {
  if constexpr (std::floating_point<Number>) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  }
  Decimal number = Decimal::Of(value);
  if (format.empty()) format = "G";
  const std::optional<std::size_t> precision = ParseDigits(format.substr(1));
  if (format.size() == 1 || (precision && *precision <= kMaxPrecision)) {
    const std::size_t decimals = precision.value_or(2);
    // A picture such as 00 also passes the test above, matches no case and reaches WritePicture,
    // as does X for a floating-point value.
    switch (format.front()) {
      case 'G':
      case 'g':
        return Write(number, {.max_decimals = number.fraction.size()});
      case 'D':
      case 'd':
        return Write(number, {.min_whole = std::max<std::size_t>(precision.value_or(1), 1)});
      case 'F':
      case 'f':
        return Write(number, {1, decimals, decimals, false});
      case 'N':
      case 'n':
        return Write(number, {1, decimals, decimals, true});
      case 'P':
      case 'p':
        number.TimesHundred();
        return Write(number, {1, decimals, decimals, true}) + " %";
      case 'X':
        if constexpr (std::integral<Number>) return fmt::format("{:0{}X}", value, precision.value_or(1));
        break;
      case 'x':
        if constexpr (std::integral<Number>) return fmt::format("{:0{}x}", value, precision.value_or(1));
        break;
    }
  }
  return WritePicture(std::move(number), format);
}

// A letter is a preset only when it is the whole format; the same d inside a longer picture is the
// day.
std::string_view DatePicture(std::string_view format) {
  if (format.empty() || format == "G") return "M/d/yyyy h:mm:ss tt";
  if (format == "g") return "M/d/yyyy h:mm tt";
  if (format == "d") return "M/d/yyyy";
  if (format == "t") return "h:mm tt";
  return format;
}

// A run of `count` times `letter` in a date picture.
std::string WriteDateField(std::chrono::milliseconds since_epoch, char letter, std::size_t count) {
  static constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
  static constexpr std::array<std::string_view, 7> kDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
  // Floor, not truncation, puts a time before 1970 on its own day, which keeps the time of day
  // from going negative.
  const std::chrono::sys_days day(std::chrono::floor<std::chrono::days>(since_epoch));
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss time(since_epoch - day.time_since_epoch());
  const auto padded = [count](auto value) { return fmt::format("{:0{}}", value, count); };
  const auto named = [count](std::string_view name) { return std::string(count == 3 ? name.substr(0, 3) : name); };
  switch (letter) {
    case 'y':
      return padded(count > 2 ? int{date.year()} : int{date.year()} % 100);
    case 'M':
      return count > 2 ? named(kMonths[unsigned{date.month()} - 1]) : padded(unsigned{date.month()});
    case 'd':
      return count > 2 ? named(kDays[std::chrono::weekday(day).c_encoding()]) : padded(unsigned{date.day()});
    case 'H':
      return padded(time.hours().count());
    case 'h':
      return padded(std::chrono::make12(time.hours()).count());
    case 'm':
      return padded(time.minutes().count());
    case 's':
      return padded(time.seconds().count());
    case 'f':
      // Cut, not rounded: 7 ms is 007, so ff writes 00. More than three letters still give three
      // digits.
      return fmt::format("{:03}", time.subseconds().count()).substr(0, count);
    case 't':
      return std::string(std::chrono::is_am(time.hours()) ? "AM" : "PM").substr(0, count);
    default:
      return std::string(count, letter);
  }
}

std::string WriteDate(std::chrono::milliseconds since_epoch, std::string_view format) {
  std::string text;
  for (std::string_view rest = DatePicture(format); !rest.empty();) {
    // A run of equal characters is one field, so yyyy/MM splits into yyyy, / and MM; characters
    // without a meaning pass through unchanged.
    const std::size_t count = std::min(rest.find_first_not_of(rest.front()), rest.size());
    text += WriteDateField(since_epoch, rest.front(), count);
    rest.remove_prefix(count);
  }
  return text;
}

// `place` is what stands between the braces.
std::optional<std::string> WritePlace(std::string_view place, std::span<const FormatArg> args) {
  // Only the first colon splits, so 0:HH:mm gives argument 0 the format HH:mm.
  const std::size_t colon = std::min(place.find(':'), place.size());
  const std::optional<std::size_t> index = ParseDigits(place.substr(0, colon));
  if (!index || *index >= args.size()) return std::nullopt;
  return args[*index].ToText(place.substr(std::min(colon + 1, place.size())));
}

}  // namespace

std::string FormatArg::ToText(std::string_view format) const {
  // Text and truth values ignore the format.
  return std::visit(
      [format]<class T>(T value) -> std::string {
        if constexpr (std::same_as<T, std::string_view>) {
          return std::string(value);
        } else if constexpr (std::same_as<T, bool>) {
          return value ? "True" : "False";
        } else if constexpr (std::same_as<T, std::chrono::milliseconds>) {
          return WriteDate(value, format);
        } else {
          return WriteNumber(value, format);
        }
      },
      value_);
}

std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args) {
  std::string text;
  while (!pattern.empty()) {
    // A doubled brace loses its first half here and the second is copied below, so {{0}} writes
    // {0} without reaching WritePlace.
    if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
      pattern.remove_prefix(1);
    } else if (const std::size_t end = pattern.front() == '{' ? pattern.find('}') : std::string_view::npos;
               end != std::string_view::npos) {
      // Skipping past the place keeps braces inside a value from being read as places. When
      // nothing comes back, only the opening brace is copied and the scan resumes right after it.
      if (const std::optional<std::string> value = WritePlace(pattern.substr(1, end - 1), args)) {
        text += *value;
        pattern.remove_prefix(end + 1);
        continue;
      }
    }
    text += pattern.front();
    pattern.remove_prefix(1);
  }
  return text;
}

}  // namespace tidemates
