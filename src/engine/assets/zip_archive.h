// Zip files, packed in memory and read from the disk one entry at a time. Everything here throws `DataError`.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct zip;

namespace tidemates {

class ZipArchive {
 public:
  // The same files always give the same bytes.
  static std::string Pack(const std::map<std::string, std::string>& files);

  // The file stays open, and readable even when it is renamed or removed.
  explicit ZipArchive(const std::filesystem::path& file);
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  std::vector<std::string> Names() const;
  // Checked against the file's checksum.
  std::string Read(const std::string& name) const;

 private:
  zip* zip_ = nullptr;
};

}  // namespace tidemates
