// Where the machine keeps a story's variables.
#pragma once

#include <string>

#include "story/runtime/text.h"
#include "story/runtime/value.h"

namespace tidemates::Tessel {

class VariableStorage {
 public:
  virtual ~VariableStorage() = default;

  // Texts, numbers and truth values convert to a Value by themselves.
  virtual void SetValue(const std::string& variable_name, const Value& value) = 0;
  virtual Value GetValue(const std::string& variable_name) = 0;
  virtual void Clear() = 0;
};

// Variables that are never saved, for tools and tests. As in the game, an unset one reads as false.
class MemoryVariableStorage : public VariableStorage {
 public:
  void SetValue(const std::string& variable_name, const Value& value) override { values_[variable_name] = value; }
  Value GetValue(const std::string& variable_name) override {
    const auto found = values_.find(variable_name);
    return found == values_.end() ? Value(false) : found->second;
  }
  void Clear() override { values_.clear(); }
  bool Has(const std::string& variable_name) const { return values_.contains(variable_name); }

 private:
  NameTable<Value> values_;
};

}  // namespace tidemates::Tessel
