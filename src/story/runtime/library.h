// The functions that a story can call: the operators of its expressions, and whatever the game registers.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "story/runtime/text.h"
#include "story/runtime/value.h"

namespace tidemates::Tessel {

using Arguments = std::span<const Value>;
using ReturningFunction = std::function<Value(Arguments)>;
// A function without a result. Explicit, so that a lambda alone always means a ReturningFunction.
struct Function {
  explicit Function(std::function<void(Arguments)> body) : call(std::move(body)) {}
  std::function<void(Arguments)> call;
};

inline constexpr int kAnyParameterCount = -1;

class FunctionInfo {
 public:
  FunctionInfo(std::string name, int param_count, ReturningFunction implementation);
  FunctionInfo(std::string name, int param_count, Function implementation);

  const std::string& Name() const { return name_; }
  int ParamCount() const { return paramCount_; }
  bool ReturnsValue() const { return returnsValue_; }
  bool Accepts(int count) const { return paramCount_ == kAnyParameterCount || paramCount_ == count; }

  // Null for a function without a result.
  Value Invoke(Arguments parameters) const;

 private:
  std::string name_;
  int paramCount_;
  bool returnsValue_;
  ReturningFunction implementation_;
};

class Library {
 public:
  // Replaces any function of the same name.
  void RegisterFunction(FunctionInfo function);
  void RegisterFunction(std::string name, int parameter_count, auto implementation) {
    RegisterFunction(FunctionInfo(std::move(name), parameter_count, std::move(implementation)));
  }
  void DeregisterFunction(const std::string& name) { functions_.erase(name); }
  void ImportLibrary(const Library& other);

  bool FunctionExists(std::string_view name) const { return functions_.contains(name); }
  const FunctionInfo& GetFunction(std::string_view name) const;  // Throws for an unknown name.

 private:
  NameTable<FunctionInfo> functions_;
};

// The operators. "NotEqualTo" follows whatever "EqualTo" is in `host`, which must outlive the result.
Library StandardLibrary(const Library& host);

}  // namespace tidemates::Tessel
