// A named set of variables and flags. Names are trimmed and matched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

class DeploymentVariables {
 public:
  struct KeyValue {
    std::string Key;
    std::string Value;

    std::string ToString() const { return Key + ':' + Value; }
  };

  void Add(std::string_view key, std::string_view value);
  const std::vector<KeyValue>& Entries() const { return entries_; }

  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  bool Contains(std::string_view key, std::string_view expected_value) const;
  // An empty value counts as present.
  std::string GetOr(std::string_view key, std::string_view fallback) const;
  // Empty when absent.
  std::string operator[](std::string_view key) const { return GetOr(key, {}); }

 private:
  const KeyValue* Find(std::string_view key) const;

  std::vector<KeyValue> entries_;
};

class DeploymentFlags {
 public:
  void Add(std::string_view flag);
  const std::vector<std::string>& Entries() const { return entries_; }

  bool IsFlagSet(std::string_view flag) const;
  bool operator[](std::string_view flag) const { return IsFlagSet(flag); }

 private:
  std::vector<std::string> entries_;
};

struct DeploymentEnvironment {
  static DeploymentEnvironment Empty() { return {.EnvironmentId = "empty"}; }

  bool IsValid() const { return !EnvironmentId.empty(); }

  std::string EnvironmentId;
  DeploymentVariables Variables = {};
  DeploymentFlags Flags = {};
};

namespace Project {

// The build-wide variables of the product profile: "url/terms", "appLovin/SDKKey" and the like. Empty until the launch
// has loaded them.
inline DeploymentEnvironment Environment;

}  // namespace Project
}  // namespace tidemates
