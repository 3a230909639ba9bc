// A content server of small bundles that stands in for the backend's, and counts what is asked of it.
#pragma once

#include <map>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "online/downloads/resources_ex.h"

namespace tidemates::test {

class ContentServer {
 public:
  static constexpr char kUrl[] = "local://content/0512";
  static constexpr char kManifest[] = "Android";

  ContentServer() {
    Http::Mount("local://content", [this](const HttpRequest& request) -> HttpResponse {
      const std::string name(WithoutPrefix(request.url, std::string(kUrl) + "/Android/"));
      requests.push_back(name);
      if (status != 200 || !files.contains(name)) return {.status = status != 200 ? status : 404};
      return {.status = 200, .body = files.at(name)};
    });
  }

  // The bundle holds the text `text` at the logical path `name`.
  void Publish(const std::string& name, const std::string& text, std::vector<std::string> dependencies = {}) {
    files[name] = ZipArchive::Pack({{std::string(ResourcesEx::AB_HEADER2) + name + ".txt", text}});
    manifest_.bundles[name] = {.hash = BundleHash(files[name]), .dependencies = std::move(dependencies)};
    files[kManifest] = ZipArchive::Pack({{BundleManifest::kFile, DumpJson(ToJson(manifest_))}});
  }

  int Requests(const std::string& name) const { return static_cast<int>(std::ranges::count(requests, name)); }

  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
  int status = 200;

 private:
  BundleManifest manifest_;
};

}  // namespace tidemates::test
