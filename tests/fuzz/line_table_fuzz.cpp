// Any text is either a line table or fails with a typed error.
#include <cstdint>

#include "story/runtime/errors.h"
#include "story/runtime/line_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tidemates::Tessel;
  try {
    LineTable table;
    table.Add({reinterpret_cast<const char*>(data), size});
    table.TextFor({"a", {"1", "{0}"}}, "en");
  } catch (const Error&) {  // NOLINT(bugprone-empty-catch): refusing the input is a right answer
  }
  return 0;
}
