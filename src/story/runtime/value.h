// The one value type of a story: stack entries, variables, function arguments and results.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tidemates::Tessel {

class Value {
 public:
  enum class Type { Number, String, Bool, Variable, Null };
  using Backing = std::variant<std::monostate, float, std::string, bool>;

  static const Value kNull;

  Value() = default;
  Value(float number) : type_(Type::Number), number_(number) {}
  Value(double number) : Value(static_cast<float>(number)) {}
  Value(int number) : Value(static_cast<float>(number)) {}
  Value(bool truth) : type_(Type::Bool), number_(truth ? 1.0f : 0.0f) {}
  Value(std::string text) : type_(Type::String), text_(std::make_shared<const std::string>(std::move(text))) {}
  Value(std::string_view text) : Value(std::string(text)) {}
  Value(const char* text) : Value(std::string(text)) {}
  Value(const void*) = delete;  // Would silently become a truth value.

  // A script's literal: a number, "text" in quotes, true, false or null; any other word is a text.
  static Value FromLiteral(std::string_view literal);

  // A reference to a variable. It converts to nothing: every conversion of it throws.
  static Value Variable(std::string name);

  Type GetType() const { return type_; }
  std::string_view VariableName() const { return type_ == Type::Variable ? Text() : std::string_view(); }

  // A text that is no number gives 0.
  float AsNumber() const { return type_ == Type::Number ? number_ : ConvertToNumber(); }
  bool AsBool() const;
  std::string AsString() const;
  Backing BackingValue() const;

  // Compares in this value's kind, so it is not symmetric: 1 equals "1.0", but "1.0" does not equal 1.
  bool Equals(const Value& other) const;
  // -1, 0 or 1. Values of different kinds order as texts, and texts order as in a dictionary.
  int CompareTo(const Value& other) const;
  std::size_t GetHashCode() const;
  std::string ToString() const;  // For logs.

 private:
  float ConvertToNumber() const;
  const std::string& Text() const;

  Type type_ = Type::Null;
  float number_ = 0;  // Also the truth value, as 1 or 0.
  // Also the variable's name. Shared, which keeps the numbers that fill the stack cheap to move.
  std::shared_ptr<const std::string> text_;
};

std::string_view ToString(Value::Type type);

// These throw InvalidArgument for kinds that the operation does not take.
Value operator+(const Value& a, const Value& b);
Value operator-(const Value& a, const Value& b);
Value operator*(const Value& a, const Value& b);
Value operator/(const Value& a, const Value& b);
Value operator%(const Value& a, const Value& b);
Value operator-(const Value& a);  // NaN unless `a` is a number.

}  // namespace tidemates::Tessel
