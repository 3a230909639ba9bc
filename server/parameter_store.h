// The remote configuration: texts by name.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "server/api.h"
#include "server/sqlite.h"

namespace tidemates::server {

// Each file of a folder is a parameter, named by the file without its extension. What an operator sets lies over them.
// In a file, "$day 45" with its quotes becomes the epoch second 45 days after the database was made.
class ParameterStore {
 public:
  ParameterStore(Sqlite& db, const std::filesystem::path& initial_folder);

  std::map<std::string, std::string> All();
  void Set(std::string_view name, std::string_view value);
  // Returns the parameter to its file's value, or removes it when it has no file.
  void Reset(std::string_view name);

  HttpResponse ServeFetch();

 private:
  Sqlite& db_;
  std::map<std::string, std::string> initial_;
};

}  // namespace tidemates::server
