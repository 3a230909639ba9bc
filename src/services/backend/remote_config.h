// Remote configuration: named texts that are fetched, then activated as a whole. Both sets are kept across launches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/async/future.h"
#include "services/result.h"

namespace tidemates::services {

enum class FetchStatus { Success, Failure, Throttled };

struct FetchInfo {
  FetchStatus status = FetchStatus::Failure;
  TimePoint throttled_until{};
};

// A parameter's value past this is ignored as it arrives, and never kept on the device.
inline constexpr std::size_t kMaxParameterBytes = 1 << 20;

class RemoteConfig {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  virtual ~RemoteConfig() = default;

  virtual Future<Status> SetDefaults(Values defaults) = 0;
  // Succeeds without a request while the last successful fetch is younger than `cache_time`.
  virtual Future<FetchInfo> Fetch(Seconds cache_time) = 0;
  // Puts what was fetched in force; true when that changed anything.
  virtual Future<bool> Activate() = 0;

  // The active value, else the default, else the empty text.
  virtual std::string GetString(std::string_view name) const = 0;
  // True for "1", "true", "t", "yes", "y" and "on", in any case.
  bool GetBool(std::string_view name) const;
  // 0 when the text is no number.
  std::int64_t GetInteger(std::string_view name) const;
  double GetDouble(std::string_view name) const;
};

}  // namespace tidemates::services
