// Zip files in memory. Everything here throws `DataError`.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace tidemates {

class ZipArchive {
 public:
  // The same files always give the same bytes.
  static std::string Pack(const std::map<std::string, std::string>& files);

  explicit ZipArchive(std::string bytes);
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  std::vector<std::string> Names() const;
  // Checked against the file's checksum.
  std::string Read(const std::string& name) const;

 private:
  std::string bytes_;
  zip* zip_ = nullptr;
};

}  // namespace tidemates
