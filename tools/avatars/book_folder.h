// Where one book's generated files go.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "tools/avatars/bitmap.h"

namespace tidemates::art {

// Names are relative to the book and have no extension. Writing throws std::runtime_error.
struct BookFolder {
  std::string key;
  std::filesystem::path folder;

  // The path under which the game loads the file.
  std::string ResourcePath(const std::string& name) const { return "Books/BooksData/" + key + "/" + name; }

  void WritePicture(const std::string& name, const Bitmap& picture) const;
  void WriteJson(const std::string& name, const nlohmann::json& value) const;
  // Packs the pictures into one, each distinct one once, and tells where each lies.
  std::map<std::string, Box> WritePage(const std::string& name,
                                       const std::map<std::string, const Bitmap*>& pictures) const;
};

}  // namespace tidemates::art
