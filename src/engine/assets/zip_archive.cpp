/*
 * Packs named contents into a zip in memory, and opens zip files on disk to list and read their
 * entries, both through libzip. Either way the bytes sit behind a reference-counted libzip source,
 * an archive is opened on it, and ReadToEnd collects the output. A source needs one reference for
 * the local smart pointer and another for the archive that uses it.
 */
#include "engine/assets/zip_archive.h"

#include <fmt/core.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/base/error.h"

namespace tidemates {
namespace {

// No asset comes near it; it keeps a crafted archive from filling the memory.
constexpr std::size_t kMaxFileSize = 256 << 20;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

void Require(bool held, std::string_view failure) {
  if (!held) throw DataError(std::string(failure));
}

Source MemorySource(std::string_view bytes) {
  // The 0 leaves ownership of the bytes with the caller, and they are not copied, so they must
  // stay in place until the source has been read. In Pack that is during zip_close.
  Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), &zip_source_free);
  Require(source != nullptr, "out of memory for an archive");
  return source;
}

// The archive holds the source from then on, beside the caller.
zip_t* OpenArchive(const Source& source, int flags) {
  zip_t* archive = zip_open_from_source(source.get(), flags, nullptr);
  Require(archive != nullptr, "not a whole zip archive");
  // A successful open takes over the caller's reference. This adds one for the Source, which would
  // otherwise free what the archive still uses.
  zip_source_keep(source.get());
  return archive;
}

// `read` fills a buffer and gives the count: 0 at the end, negative on failure.
std::string ReadToEnd(const std::string& name, const auto& read) {
  std::string content;
  std::array<char, 1 << 16> buffer;
  // A negative count is not zero, so a failed read enters the loop and throws instead of passing
  // for the end.
  while (const zip_int64_t count = read(buffer.data(), buffer.size())) {
    if (count < 0 || content.size() > kMaxFileSize) throw DataError(fmt::format("{} is damaged", name));
    content.append(buffer.data(), count);
  }
  return content;
}

// Zip files hold local times, so this reads the same in every time zone.
std::time_t FixedTime() {
  std::tm time{};
  // Years count from 1900, so 100 means 2000; the zeroed month is January. The -1 below lets
  // mktime work out daylight saving.
  time.tm_year = 100;
  time.tm_mday = 1;
  time.tm_isdst = -1;
  return std::mktime(&time);
}

void AddFile(zip_t* archive, const std::string& name, std::string_view content) {
  const Source source = MemorySource(content);
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
  Require(index >= 0, name + " cannot be added to an archive");
  zip_source_keep(source.get());
  // These formats are already compressed, so deflating them again would gain next to nothing.
  const bool compressed = name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".ogg");
  zip_set_file_compression(archive, index, compressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  zip_file_set_mtime(archive, index, FixedTime(), 0);
}

}  // namespace

std::string ZipArchive::Pack(const std::map<std::string, std::string>& files) {
  Require(!files.empty(), "an archive needs at least one file");
  const Source target = MemorySource({});
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(OpenArchive(target, ZIP_TRUNCATE), &zip_discard);
  for (const auto& [name, content] : files) AddFile(archive.get(), name, content);
  Require(zip_close(archive.get()) == 0, "an archive cannot be written");
  // A successful zip_close has freed the archive, so the guard must let go of it. After a failure
  // the guard still holds it and discards it.
  std::ignore = archive.release();

  Require(zip_source_open(target.get()) == 0, "an archive cannot be read back");
  return ReadToEnd("the archive",
                   [&](char* data, std::size_t size) { return zip_source_read(target.get(), data, size); });
}

ZipArchive::ZipArchive(const std::filesystem::path& file) {
  std::error_code error;
  // On an error file_size gives the largest value, which passes the first test, so the error code
  // is tested too.
  Require(file_size(file, error) > 0 && !error, "a missing or empty file is no zip archive");
  std::FILE* stream = std::fopen(file.c_str(), "rbe");
  Require(stream != nullptr, "the file cannot be opened");
  const Source source(zip_source_filep_create(stream, 0, -1, nullptr), &zip_source_free);
  // The source closes the stream only if it was created; otherwise that falls to this line.
  if (!source) std::fclose(stream);
  Require(source != nullptr, "the file cannot be read");
  zip_ = OpenArchive(source, ZIP_RDONLY);
}

ZipArchive::~ZipArchive() { zip_discard(zip_); }

std::vector<std::string> ZipArchive::Names() const {
  std::vector<std::string> names;
  for (zip_int64_t index = 0; index < zip_get_num_entries(zip_, 0); ++index) {
    if (const char* name = zip_get_name(zip_, index, 0)) names.emplace_back(name);
  }
  return names;
}

std::string ZipArchive::Read(const std::string& name) const {
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip_, name.c_str(), 0), &zip_fclose);
  if (!file) throw DataError(fmt::format("{} is not in the archive", name));
  // Libzip reports a checksum mismatch as a failed read at the end of the entry, which ReadToEnd
  // turns into a DataError.
  return ReadToEnd(name, [&](char* data, std::size_t size) { return zip_fread(file.get(), data, size); });
}

}  // namespace tidemates
