// What the game decodes besides stories. The first byte chooses the decoder, which gives a value or throws, unless
// TIDEMATES_FUZZ_DECODER names one by its number: then all of each input goes to that one.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/state/encrypter.h"
#include "engine/anim/clip.h"
#include "engine/assets/bundle.h"
#include "engine/base/csv.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/net/typed_fields.h"
#include "engine/net/url.h"
#include "engine/render/pixel_reader.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/rich_text.h"
#include "online/downloads/server_boot.h"
#include "online/rules/boolean_logic_parser.h"

namespace tidemates {
namespace {

using Bytes = std::string_view;

void Require(bool held) {
  if (!held) std::abort();
}

void ReadJson(Bytes bytes) {
  const std::string written = DumpJson(ParseJson(bytes));
  Require(TryParseJson(written).has_value());
}

void ReadBundle(Bytes bytes) {
  static const int file = memfd_create("bundle", 0);
  Require(ftruncate(file, 0) == 0 && pwrite(file, bytes.data(), bytes.size(), 0) == std::ssize(bytes));
  if (const BundlePtr bundle = Bundle::OpenFile("fuzz", fmt::format("/proc/self/fd/{}", file))) bundle->ReadManifest();
}

// Whole, and as the screen reads it: a part, a row at a time, premultiplied. The two must agree.
void ReadPicture(Bytes bytes) {
  // Larger ones are sound, and only slow.
  constexpr int kMaxPixels = 1 << 18;
  const PixelSize size = Pixels::Measure(bytes);
  if (size.width * size.height > kMaxPixels) return;
  Pixels whole = Pixels::Decode(bytes);
  const PixelRect area{size.width / 3, size.height / 4, size.width - size.width / 3, size.height / 2 + 1};
  PixelReader reader(bytes, area, true);
  while (!reader.Advance(1)) continue;
  whole = whole.Crop(area);
  whole.Premultiply();
  Require(std::ranges::equal(reader.Take().Data(), whole.Data()));
}

void ReadSkeleton(Bytes bytes) {
  const Json both = ParseJson(bytes);
  SkeletonData(Member(both, "skeleton"), Member(both, "atlas"));
}

constexpr void (*kDecoders[])(Bytes) = {
    &ReadJson,
    &ReadBundle,
    &ReadPicture,
    &ReadSkeleton,
    [](Bytes bytes) { FromJson<BundleManifest>(ParseJson(bytes)); },
    [](Bytes bytes) { ServerBootDownloader::TryParseServerBoot(bytes).value_or(ServerBoot()).BundleVersion(); },
    [](Bytes bytes) { FromTypedFields(ParseJson(bytes)); },
    [](Bytes bytes) { Encrypter::TryDecrypt(bytes, "phrase"); },
    [](Bytes bytes) { CsvTable::Parse(bytes); },
    [](Bytes bytes) { ParseClips(bytes, "fuzz.xml"); },
    [](Bytes bytes) { RichText::Parse(bytes, {.size = 28}); },
    [](Bytes bytes) { Format(bytes, "text", INT64_MIN, -1e300, 0.5f, true, TimePoint()); },
    [](Bytes bytes) { Url::Parse(bytes); },
    [](Bytes bytes) { BooleanLogicParser::Parser(BooleanLogicParser::Tokenizer(bytes).Tokenize()).Parse(); },
};

int chosen_decoder = -1;

}  // namespace
}  // namespace tidemates

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace tidemates;
  if (const char* chosen = std::getenv("TIDEMATES_FUZZ_DECODER")) {
    chosen_decoder = std::atoi(chosen);
    if (chosen_decoder < 0 || chosen_decoder >= std::ssize(kDecoders)) {
      std::fprintf(stderr, "TIDEMATES_FUZZ_DECODER is a number from 0 to %zu\n", std::size(kDecoders) - 1);
      std::exit(2);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tidemates;
  const auto* bytes = reinterpret_cast<const char*>(data);
  Log::OverrideLevel(LogLevel::Off);
  try {
    if (chosen_decoder >= 0) {
      kDecoders[chosen_decoder]({bytes, size});
    } else if (size > 0) {
      kDecoders[data[0] % std::size(kDecoders)]({bytes + 1, size - 1});
    }
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): refusing the input is a right answer
  }
  return 0;
}
