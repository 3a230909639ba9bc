// Any line either expands or fails with a FormatError.
#include <cstdint>

#include "story/runtime/format_functions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tidemates::Tessel;
  const char* const locales[] = {"en", "pl", "ar", "pt_PT", ""};
  try {
    ExpandFormatFunctions({reinterpret_cast<const char*>(data), size}, locales[size % std::size(locales)]);
  } catch (const FormatError&) {  // NOLINT(bugprone-empty-catch): refusing the input is a right answer
  }
  return 0;
}
