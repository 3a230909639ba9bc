/*
 * Keeps callable functions by name and checks the argument count before each call. Every function
 * is stored in one form that returns a Value, whether or not it has a result of its own.
 * StandardLibrary fills a library from the operator table and adds NotEqualTo, which looks up its
 * counterpart in the host library.
 */
#include "story/runtime/library.h"

#include <fmt/format.h>

#include "story/runtime/errors.h"

namespace tidemates::Tessel {
namespace {

// A plain function pointer suffices because these operators capture nothing. NotEqualTo needs its
// host and so is registered apart.
struct Operator {
  const char* name;
  int operands;
  Value (*apply)(Arguments);
};

// Operands arrive already evaluated, in source order: v[0] is the left one. And and Or thus skip
// at most the conversion of the second operand, never its evaluation.
constexpr Operator kOperators[] = {
    {"Add", 2, [](Arguments v) { return v[0] + v[1]; }},
    {"Minus", 2, [](Arguments v) { return v[0] - v[1]; }},
    {"UnaryMinus", 1, [](Arguments v) { return -v[0]; }},
    {"Divide", 2, [](Arguments v) { return v[0] / v[1]; }},
    {"Multiply", 2, [](Arguments v) { return v[0] * v[1]; }},
    {"Modulo", 2, [](Arguments v) { return v[0] % v[1]; }},
    {"EqualTo", 2, [](Arguments v) { return Value(v[0].Equals(v[1])); }},
    {"GreaterThan", 2, [](Arguments v) { return Value(v[0].CompareTo(v[1]) > 0); }},
    {"GreaterThanOrEqualTo", 2, [](Arguments v) { return Value(v[0].CompareTo(v[1]) >= 0); }},
    {"LessThan", 2, [](Arguments v) { return Value(v[0].CompareTo(v[1]) < 0); }},
    {"LessThanOrEqualTo", 2, [](Arguments v) { return Value(v[0].CompareTo(v[1]) <= 0); }},
    {"And", 2, [](Arguments v) { return Value(v[0].AsBool() && v[1].AsBool()); }},
    {"Or", 2, [](Arguments v) { return Value(v[0].AsBool() || v[1].AsBool()); }},
    {"Xor", 2, [](Arguments v) { return Value(v[0].AsBool() != v[1].AsBool()); }},
    {"Not", 1, [](Arguments v) { return Value(!v[0].AsBool()); }},
};

}  // namespace

FunctionInfo::FunctionInfo(std::string name, int param_count, ReturningFunction implementation)
    : name_(std::move(name)),
      paramCount_(param_count),
      returnsValue_(true),
      implementation_(std::move(implementation)) {}

// Wraps the body so that Invoke can treat both kinds alike; returnsValue_ is what tells a caller
// that the null Value is no result.
FunctionInfo::FunctionInfo(std::string name, int param_count, Function implementation)
    : name_(std::move(name)),
      paramCount_(param_count),
      returnsValue_(false),
      implementation_([call = std::move(implementation.call)](Arguments parameters) {
        call(parameters);
        return Value();
      }) {}

Value FunctionInfo::Invoke(Arguments parameters) const {
  // Guards the operators, which index the arguments without a check: Add with one value throws
  // here before v[1] is touched.
  if (!Accepts(static_cast<int>(parameters.size()))) {
    throw InvalidOperation(fmt::format("Incorrect number of parameters for function {} (expected {}, got {}", name_,
                                       paramCount_, parameters.size()));
  }
  return implementation_(parameters);
}

void Library::RegisterFunction(FunctionInfo function) {
  // Copied out first, because Name() refers into the object that the next line moves from.
  std::string name = function.Name();
  functions_.insert_or_assign(std::move(name), std::move(function));
}

void Library::ImportLibrary(const Library& other) {
  for (const auto& [name, function] : other.functions_) RegisterFunction(function);
}

const FunctionInfo& Library::GetFunction(std::string_view name) const {
  const auto found = functions_.find(name);
  if (found == functions_.end()) throw InvalidOperation(fmt::format("{} is not a valid function", name));
  return found->second;
}

Library StandardLibrary(const Library& host) {
  Library library;
  for (const Operator& entry : kOperators) library.RegisterFunction(entry.name, entry.operands, entry.apply);
  // EqualTo is looked up at each call, not at registration, so replacing it in the host also
  // changes this operator, and removing it makes this one throw.
  library.RegisterFunction("NotEqualTo", 2,
                           [&host](Arguments v) { return !host.GetFunction("EqualTo").Invoke(v).AsBool(); });
  return library;
}

}  // namespace tidemates::Tessel
