// Commands for the scripts in bench/. They print figures and never fail on one.
#include "driver/driver.h"
#include "support/frame_meter.h"

namespace tidemates::driver {
namespace {

std::optional<FrameMeter> meter;

void Report(Driver&, std::string_view title) {
  if (!meter) throw ScriptError("Nothing is being measured");
  fmt::print("{}: {}\n", title, meter->Report());
}

const Command kMeasure("measure", "", "begins to measure frames, afresh",
                       [](Driver&, std::string_view) { meter.emplace(); });
const Command kReport("report", "TITLE", "prints the cost of the frames since `measure`, and the memory", &Report);

}  // namespace
}  // namespace tidemates::driver
