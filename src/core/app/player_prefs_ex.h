// Flags in the preferences. A flag is set when its key holds a non-zero integer; clearing it deletes the key.
#pragma once

#include <string_view>

#include "engine/base/preferences.h"

namespace tidemates::PlayerPrefsEx {

inline bool GetBool(std::string_view key, bool default_value) { return Prefs::GetInt(key, default_value ? 1 : 0) != 0; }
inline bool Get(std::string_view key) { return GetBool(key, false); }
inline bool IsSet(std::string_view key) { return Get(key); }
inline bool Not(std::string_view key) { return !Get(key); }

inline void Set(std::string_view key, bool value) {
  if (value) {
    Prefs::SetInt(key, 1);
  } else {
    Prefs::DeleteKey(key);
  }
}
inline void SetBool(std::string_view key, bool value) { Set(key, value); }

}  // namespace tidemates::PlayerPrefsEx
