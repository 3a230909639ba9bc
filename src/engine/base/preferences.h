// Small values of this device that outlive a run: switches, counters, the last choices made.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tidemates {

// A key holds one value of one type; read as another type it gives the fallback.
class Prefs {
 public:
  // Reads `file` and keeps the values there from now on. A file that cannot be read is set aside. Until this is
  // called the values live in memory only.
  static void Open(const std::filesystem::path& file);

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Asks for the values to be written when this frame ends. It costs nothing, however often it is called.
  static void Save();
  // Hands the values to the frame's commit if Save() asked for it, or if the frame changed other files. The frame loop
  // calls it after every frame.
  static void FlushIfSaved();
  // Commits the values now if any changed, with whatever else is held, as at a pause or the exit. False when the
  // commit failed; then it is tried again with the next.
  static bool Flush();

 private:
  static void Hand();
};

}  // namespace tidemates
