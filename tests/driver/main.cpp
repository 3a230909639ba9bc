/*
 * Reads the command line into DriverOptions, then hands the script to `Conduct` if it is written
 * for several devices, or to one `Driver` if not; either result is the exit code. The options must
 * be complete before that point, since the `Driver` takes them by move. An exception from reading
 * or playing the script becomes a message on standard error and a failing exit code.
 */
#include <CLI/CLI.hpp>

#include "driver/devices.h"
#include "driver/driver.h"

int main(int argc, char** argv) {
  using namespace tidemates;
  using namespace tidemates::driver;

  DriverOptions options;
  std::int64_t now = EpochSeconds(options.now);
  CLI::App command_line("Plays a script against the whole game, headless and on a virtual clock.", "tidemates-drive");
  DeclareOptions(command_line, options.game);
  command_line.get_option("--data")->required()->description("Where saves and downloads are kept");
  command_line.add_option("--seed", options.seed, "The seed of the game's chance and of the monkey")->type_name("N");
  command_line.add_option("--now", now, "The time at the start, in seconds")->type_name("EPOCH");
  command_line.add_flag("--strict", options.strict, "Fail when any error is logged");
  command_line.add_option("--before", options.before, "A line to run before the game starts, in each process")
      ->type_name("LINE")
      ->allow_extra_args(false);
  command_line.add_option("--cloud", options.cloud, "The database folder of the --server, for the admin command")
      ->type_name("DIR");
  // The empty group keeps this option and the next out of the help, as one process passes them to
  // another.
  command_line.add_option("--handover", options.handover)->group("");
  command_line.add_option("--device", options.device)->group("");
  command_line.add_option("SCRIPT", options.script, "A file of commands, or - for standard input")->required();
  command_line.footer(Command::Help());
  CLI11_PARSE(command_line, argc, argv);

  options.now = TimePoint(std::chrono::seconds(now));
  // With `tidemates-drive --handover JSON --data DIR`, elements 1 and 2 are then erased and
  // `--data DIR` stays. That holds only while the handover comes first, as two separate words.
  options.arguments.assign(argv, argv + argc);
  // A restart puts its handover first.
  if (!options.handover.empty()) options.arguments.erase(options.arguments.begin() + 1, options.arguments.begin() + 3);

  try {
    // A process that was given its device skips this branch and plays; otherwise it would conduct
    // the same script again.
    if (const auto devices = ScriptDevices(options.script); devices && options.device.empty()) {
      return Conduct(options, *devices);
    }
    return Driver(std::move(options)).Play();
  } catch (const std::exception& error) {
    fmt::print(stderr, "tidemates-drive: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
