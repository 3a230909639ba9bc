// Several devices of one player against one backend. A script that opens with the line
//
//   # devices: phone tablet
//
// is played by one driver for each device, each in a data folder of that name, against one tidemates-server whose
// database is the folder "cloud", with the options of a line "# server: OPTION...", if any. Its lines come in blocks,
// each opened by `device NAME`, and the devices take turns: a block is played on its device alone, and when it ends the
// next block's device goes on from where it stood. A device whose blocks are all played quits.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tidemates::driver {

struct DriverOptions;

// The devices that the script's first lines name; nothing for a script of one device.
std::optional<std::vector<std::string>> ScriptDevices(const std::string& script);

// Starts the server and a driver for each device in the working folder, and waits for them: the exit code.
int Conduct(const DriverOptions& options, const std::vector<std::string>& devices);

// The turn of a device's driver: the line of the script that opens the block being played, or a failure.
class Turns {
 public:
  static constexpr const char* kFile = "devices.turn";

  // Blocks until the block at `line` may be played. Throws once another device has failed.
  static void AwaitBlock(int line);
  static void PassTo(int line);
};

}  // namespace tidemates::driver
