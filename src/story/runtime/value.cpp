/*
 * Converts, compares and combines story values across their kinds. Everything goes by the type
 * tag: numbers, truth values and null live in number_, texts and variable names in text_. The
 * operators and Equals read their operands through AsNumber, AsBool and AsString, so a rule
 * changed in a conversion changes arithmetic and equality with it. Variable references throw in
 * those conversions.
 */
#include "story/runtime/value.h"

#include <fmt/format.h>
#include <unicode/coll.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "story/runtime/errors.h"
#include "story/runtime/text.h"

namespace tidemates::Tessel {
namespace {

using Type = Value::Type;

int Sign(auto a, auto b) { return (a > b) - (a < b); }

// NaN sorts below real numbers and level with itself, which keeps the order consistent:
// CompareNumbers(NaN, 1) becomes Sign(false, true), so -1.
int CompareNumbers(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return Sign(!std::isnan(a), !std::isnan(b));
  return Sign(a, b);
}

int CompareTexts(const std::string& a, const std::string& b) {
  // Built on the first call and kept. The root locale makes the order independent of the device's
  // language. If the creation throws, the static stays unset and the next call tries again.
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> root(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw InvalidOperation(fmt::format("Cannot order texts: {}", u_errorName(status)));
    return root;
  }();
  UErrorCode status = U_ZERO_ERROR;
  return collator->compareUTF8(a, b, status);
}

[[noreturn]] void ThrowCannotCast(std::string_view target, Type from) {
  throw InvalidOperation(fmt::format("Cannot cast to {} from {}", target, ToString(from)));
}

[[noreturn]] void ThrowCannotApply(std::string_view verb, const Value& a, const Value& b) {
  throw InvalidArgument(fmt::format("Cannot {} types {} and {}.", verb, ToString(a.GetType()), ToString(b.GetType())));
}

// Stories divide counters, for which the general algorithm takes a round for every bit.
float Remainder(float x, float y) {
  // The lower bound keeps zero away from the integer %, and the range test comes before the cast
  // so that the cast cannot overflow. 7 % 3 takes the short way and gives 1; 7.5 % 2 goes to fmod
  // and gives 1.5.
  const auto counts = [](float n) { return n >= 1 && n < 1e9f && static_cast<float>(static_cast<int>(n)) == n; };
  return counts(x) && counts(y) ? static_cast<float>(static_cast<int>(x) % static_cast<int>(y)) : std::fmod(x, y);
}

Value Arithmetic(std::string_view verb, const Value& a, const Value& b, auto operation) {
  // One side must be a number and the other a number or null, which counts as 0: 5 - null is 5,
  // while null - null and true - 1 throw.
  const auto takes = [](Type x, Type y) { return x == Type::Number && (y == Type::Number || y == Type::Null); };
  if (!takes(a.GetType(), b.GetType()) && !takes(b.GetType(), a.GetType())) ThrowCannotApply(verb, a, b);
  return operation(a.AsNumber(), b.AsNumber());
}

}  // namespace

const Value Value::kNull;

Value Value::FromLiteral(std::string_view literal) {
  // Quotes are looked at first, so "true" in quotes stays a text. The size test stops a lone quote
  // from serving as both ends.
  if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"')
    return literal.substr(1, literal.size() - 2);
  if (literal == "true" || literal == "false") return literal == "true";
  if (literal == "null") return {};
  float number = 0;
  const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
  // The number must use up the whole word: 12 is a number, while 12abc falls through and becomes a
  // text.
  if (error == std::errc() && end == literal.data() + literal.size()) return number;
  return literal;
}

Value Value::Variable(std::string name) {
  Value value(std::move(name));
  value.type_ = Type::Variable;
  return value;
}

const std::string& Value::Text() const {
  static const std::string kEmpty;
  // Numbers, truth values and null have no text, nor has a text that was moved from; the static
  // empty string gives the reference something to refer to.
  return text_ ? *text_ : kEmpty;
}

float Value::ConvertToNumber() const {
  if (type_ == Type::Variable) ThrowCannotCast("number", type_);
  return type_ == Type::String ? static_cast<float>(ParseNumber(Text()).value_or(0)) : number_;
}

bool Value::AsBool() const {
  if (type_ == Type::Variable) ThrowCannotCast("bool", type_);
  // A text counts by being non-empty, so "false" and "0" are both true. NaN is false.
  return type_ == Type::String ? !Text().empty() : number_ != 0 && !std::isnan(number_);
}

std::string Value::AsString() const {
  switch (type_) {
    case Type::Number:
      return FormatNumber(number_);
    case Type::String:
      return Text();
    case Type::Bool:
      return AsBool() ? "True" : "False";
    case Type::Null:
      return "null";
    case Type::Variable:
      break;
  }
  ThrowCannotCast("string", type_);
}

Value::Backing Value::BackingValue() const {
  switch (type_) {
    case Type::Number:
      return number_;
    case Type::String:
      return Text();
    case Type::Bool:
      return AsBool();
    case Type::Null:
      return {};
    case Type::Variable:
      break;
  }
  throw InvalidOperation(fmt::format("Can't get good backing type for {}", Tessel::ToString(type_)));
}

bool Value::Equals(const Value& other) const {
  switch (type_) {
    case Type::Number:
      return number_ == other.AsNumber();
    case Type::String:
      return Text() == other.AsString();
    case Type::Bool:
      return AsBool() == other.AsBool();
    case Type::Null:
      return other.AsNumber() == 0 || !other.AsBool();
    case Type::Variable:
      break;
  }
  throw ArgumentOutOfRange("Cannot compare a Variable for equality");
}

int Value::CompareTo(const Value& other) const {
  // Two numbers, two truth values or two nulls compare through number_. Anything else goes by
  // text, so 10 comes before "9", and a variable throws.
  const bool numeric = type_ == other.type_ && type_ != Type::String && type_ != Type::Variable;
  return numeric ? CompareNumbers(number_, other.number_) : CompareTexts(AsString(), other.AsString());
}

std::size_t Value::GetHashCode() const { return type_ == Type::Null ? 0 : std::hash<Backing>()(BackingValue()); }

std::string Value::ToString() const {
  return fmt::format("[Value: type={}, AsNumber={}, AsBool={}, AsString={}]", Tessel::ToString(type_),
                     FormatNumber(AsNumber()), Value(AsBool()).AsString(), AsString());
}

std::string_view ToString(Type type) {
  // The order must match that of the enum, since the type is the index.
  constexpr std::string_view kNames[] = {"Number", "String", "Bool", "Variable", "Null"};
  return kNames[static_cast<int>(type)];
}

Value operator+(const Value& a, const Value& b) {
  const auto either = [&](Type type) { return a.GetType() == type || b.GetType() == type; };
  const auto both = [&](Type type) { return a.GetType() == type && b.GetType() == type; };
  // Tested before the number rule, so that a text on either side joins: 1 + "a" is "1a". Without a
  // text, 1 + true is 2, and true + null throws.
  if (either(Type::String)) return a.AsString() + b.AsString();
  if (either(Type::Number) || both(Type::Bool) || both(Type::Null)) return a.AsNumber() + b.AsNumber();
  ThrowCannotApply("add", a, b);
}

Value operator-(const Value& a, const Value& b) { return Arithmetic("subtract", a, b, std::minus<float>()); }
Value operator*(const Value& a, const Value& b) { return Arithmetic("multiply", a, b, std::multiplies<float>()); }
Value operator/(const Value& a, const Value& b) { return Arithmetic("divide", a, b, std::divides<float>()); }

Value operator%(const Value& a, const Value& b) { return Arithmetic("modulo", a, b, Remainder); }

Value operator-(const Value& a) {
  // A text is not converted here, so minus "5" is NaN and not -5.
  return a.GetType() == Type::Number ? -a.AsNumber() : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace tidemates::Tessel
