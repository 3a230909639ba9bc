/*
 * Checks text formatting, CSV parsing, an insertion-ordered map and the preference store by
 * comparing results with literal values. The preference tests work on a temporary folder and go
 * through static calls, so each opens its own file before setting or reading values. The last one
 * forks, so that what the parent reads afterwards can only have come from disk.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/csv.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/ordered_map.h"
#include "engine/base/preferences.h"
#include "engine/base/schema.h"
#include "support/temp_folder.h"

namespace tidemates {
namespace {

TEST(Format, WritesNumbersDatesAndTruth) {
  const auto date = std::chrono::sys_days(std::chrono::year(2026) / 3 / 7) + 13h + 5min + 9s;
  // Halves round away from zero (1234.5 gives 1,235), and -0.2 rounds to 0 without a minus sign.
  // INT64_MIN has no positive counterpart in 64 bits, so it covers the digit grouping at that
  // limit.
  const std::pair<std::string, std::string_view> cases[] = {
      {Format("S{0:00}_E{1:000}{2}", 4, 12, "b"), "S04_E012b"},
      {Format("{0:D2}:{1:D2} {2:D}", 7, 123, -5), "07:123 -5"},
      {Format("{0:n0} {0:n2}", 1234.5), "1,235 1,234.50"},
      {Format("{0:n0} {1:n0} {2:n0}", -999999.5, -0.2, INT64_MIN), "-1,000,000 0 -9,223,372,036,854,775,808"},
      {Format("{0:P} {0:0.#%} {1}", 0.125f, 0.1f), "12.50 % 12.5% 0.1"},
      {Format("{0} {1}", true, false), "True False"},
      {Format("{0:g}|{0:yyyyMMdd-hhmmss}|{0:yyyy/MM/dd HH:mm}", date),
       "3/7/2026 1:05 PM|20260307-010509|2026/03/07 13:05"},
      {Format("{{{0}}} {1} {name} {", "{0}"), "{{0}} {1} {name} {"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(Csv, ReadsQuotingAndRefusesAnOpenQuote) {
  const std::vector<std::string> tricky{"b", "two\nlines, \"quoted\""};
  // The byte order mark must not become part of the first column name, and the blank line must not
  // count as a row.
  const CsvTable table = CsvTable::Parse("\xEF\xBB\xBFKEY,VALUE\r\na, padded \n\n" + CsvLine(tricky) + "short");
  ASSERT_EQ(table.RowCount(), 3u);
  EXPECT_EQ(table.Field(0, "VALUE"), " padded ");
  EXPECT_EQ(table.Field(1, "VALUE"), tricky[1]);
  EXPECT_EQ(table.Field(2, "KEY"), "short");
  EXPECT_EQ(table.Field(2, "VALUE"), "");
  EXPECT_THROW(table.Field(0, "other"), DataError);
  EXPECT_THROW(CsvTable::Parse("KEY,VALUE\na,\"open\nb,c\n"), DataError);
}

TEST(OrderedMap, KeepsItsOrderThroughJson) {
  auto map = FromJson<OrderedMap<std::string, int>>(ParseJson(R"({"z":1,"a":2,"m":3})"));
  // Assigning to an existing key keeps its place, while erasing and adding one again moves it to
  // the end.
  map["z"] = 9;
  map.erase("a");
  map["a"] = 4;
  EXPECT_EQ(DumpJson(ToJson(map)), R"({"z":9,"m":3,"a":4})");
}

class PrefsTest : public testing::Test {
 protected:
  const TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  const Path file_ = folder_.Root() / "prefs.json";
};

TEST_F(PrefsTest, ASaveIsWrittenAfterTheFrameAndKeepsEachType) {
  Prefs::Open(file_);
  Prefs::SetInt("count", 3);
  Prefs::SetFloat("ratio", 2);
  Prefs::SetString("name", "Amy");
  Prefs::Save();
  EXPECT_FALSE(std::filesystem::exists(file_));
  Prefs::FlushIfSaved();

  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("count"), 3);
  EXPECT_EQ(Prefs::GetFloat("ratio"), 2);
  EXPECT_EQ(Prefs::GetString("name"), "Amy");
  EXPECT_EQ(Prefs::GetInt("name", -1), -1);
}

TEST_F(PrefsTest, ADamagedOrHugeFileIsSetAside) {
  // The huge one is well-formed, so the next write would carry it along.
  const std::string huge = fmt::format(R"({{"a": "{}"}})", std::string(kMaxSettingsBytes, 'a'));
  // The wrapper adds nine bytes to the value, which puts the second text just over the limit.
  for (const std::string& damaged : {std::string("{\"count\":"), huge}) {
    SCOPED_TRACE(damaged.substr(0, 10));
    const TempFolder folder;
    const Path file = folder.Root() / "prefs.json";
    ASSERT_TRUE(WriteFile(file, damaged));
    Prefs::Open(file);
    Prefs::SetInt("count", 1);
    ASSERT_TRUE(Prefs::Flush());
    std::vector<std::optional<std::string>> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root())) contents.push_back(ReadFile(entry));
    EXPECT_THAT(contents, testing::AllOf(testing::SizeIs(2), testing::Contains(damaged)));
    EXPECT_EQ(ReadFile(file), "{\n \"count\": 1\n}");
  }
}

TEST_F(PrefsTest, ALaunchReadsTheValuesOfACommitThatCouldNotBeRenamed) {
  ASSERT_TRUE(WriteFile(file_, R"({"count": 1})"));
  // Set before the fork so that both processes refuse renames; the parent lifts it only after its
  // own Open.
  SetWriteHook([](WriteStep step, const Path&, std::size_t) { return step != WriteStep::Rename; });
  if (const pid_t child = fork(); child == 0) {
    FileCommit::Hold(folder_.Root());
    Prefs::Open(file_);
    Prefs::SetInt("count", 2);
    FileCommit::Write(folder_.Root() / "files" / "save", "new");
    // _exit skips destructors, so the child does not delete the folder the parent still needs.
    // Status 9 means Flush reported failure.
    _exit(Prefs::Flush() ? 1 : 9);
  } else {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 9);
  }
  FileCommit::Hold(folder_.Root());
  Prefs::Open(file_);
  SetWriteHook({});
  // The old file is untouched, so the 2 below comes from the pending commit.
  EXPECT_EQ(ReadFile(file_), R"({"count": 1})");
  EXPECT_EQ(Prefs::GetInt("count"), 2);
  EXPECT_EQ(FileCommit::Read(folder_.Root() / "files" / "save"), "new");
}

}  // namespace
}  // namespace tidemates
