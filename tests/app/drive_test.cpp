// Every play script relies on the driver to fail when a line does not hold.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include "engine/base/files.h"
#include "support/temp_folder.h"

namespace tidemates {
namespace {

// Runs the real driver program on small scripts and compares its exit code and a piece of its
// output. In the expected messages "-" is the script read from standard input and the number is
// the failing line, so "-:2:" means the second.
TEST(DriveTest, ExitsWithZeroOnlyWhenEveryLineHeld) {
  const struct {
    std::string script;
    int exit_code;
    std::string output;
  } kCases[] = {
      {"# A comment\n\nexpect Open*\nabsent Open\ndump", 0, "\"Open dialog\""},
      {"wait 1\nexpect Nowhere\ndump", 1, "-:2: expect Nowhere\n  It is not visible\nscene: UiKit"},
      {"absent @Kit/Open", 1, "It is visible"},
      {"until Nowhere", 1, "it has not appeared"},
      {"tap Open dialog\ntap Open dialog", 1, "would go to Kit/Dialog"},
      {"type Hello", 1, "No text field has the focus"},
      {"wait soon", 1, "not a number"},
      {"jump", 1, "no command"},
      {"tap Open dialog\nrestart\nabsent Stay\nrestart kill\nexpect Stay", 1, "-:5: expect Stay"},
  };
  for (const auto& test : kCases) {
    const TempFolder folder;
    ASSERT_TRUE(WriteFile(folder.Root() / "script", test.script));
    // The script, the data and the output are named relative to the new folder, so no case sees
    // another's files. The shell reports the status of the last command in the pipe, which is the
    // driver.
    const std::string command = fmt::format("cd '{}' && cat script | '{}' --data data --dev --scene UiKit - >output",
                                            folder.Root().string(), (ProgramFolder() / "tidemates-drive").string());
    const int status = std::system(command.c_str());
    // The exit code has a meaning only after a normal exit, so a crash stops the test here.
    ASSERT_TRUE(WIFEXITED(status)) << test.script;
    EXPECT_EQ(WEXITSTATUS(status), test.exit_code) << test.script;
    EXPECT_THAT(ReadFile(folder.Root() / "output").value_or(""), testing::HasSubstr(test.output)) << test.script;
  }
}

}  // namespace
}  // namespace tidemates
