#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

#include "engine/base/files.h"
#include "support/temp_folder.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

// Three files of one action, one of them removed by it, as the game's saved game, inbox and an episode's autosave.
class FileCommitTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string_view name : {"save", "inbox", "autosave"}) ASSERT_TRUE(WriteFile(File(name), "old"));
  }
  void TearDown() override { SetWriteHook({}); }

  Path File(std::string_view name) const { return folder_.Root() / "files" / "Data" / name; }

  // Changes the three files as one commit, in a new folder too.
  void Act() const {
    FileCommit::Hold(folder_.Root());
    FileCommit::Write(File("save"), "new");
    FileCommit::Write(File("inbox"), "new");
    FileCommit::Write(folder_.Root() / "files" / "Books" / "diary", "new");
    FileCommit::Remove(File("autosave"));
  }

  // The files as a launch finds them: the contents of save, inbox, diary and autosave.
  std::vector<std::string> Launch() const {
    FileCommit::Hold(folder_.Root());
    std::vector<std::string> found;
    for (const Path& file :
         {File("save"), File("inbox"), folder_.Root() / "files" / "Books" / "diary", File("autosave")}) {
      found.push_back(ReadFile(file).value_or("none"));
    }
    return found;
  }

  // The files that are neither a target nor an old temporary.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Root())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.find('.') != std::string::npos && name != FileCommit::kRecordName) {
        names.push_back(name);
      }
    }
    return names;
  }

  // Plays `game` in a process of its own, which is to end by `_exit(kStopped)`, as a kill ends it.
  static void Stopped(const std::function<void()>& game) {
    const pid_t child = fork();
    if (child == 0) {
      game();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), kStopped);
  }
  static constexpr int kStopped = 9;

  const TempFolder folder_;
};

const std::vector<std::string> kBefore = {"old", "old", "none", "old"};
const std::vector<std::string> kAfter = {"new", "new", "new", "none"};

TEST_F(FileCommitTest, AKillAtAnyStepLeavesAllOfTheCommitOrNone) {
  int steps = 0;
  SetWriteHook([&](WriteStep, const Path&, std::size_t) { return ++steps, true; });
  Act();
  ASSERT_TRUE(FileCommit::Flush());
  SetWriteHook({});
  ASSERT_EQ(Launch(), kAfter);
  // Three new files, the record, three renames and a removal, and the record's removal.
  ASSERT_EQ(steps, 9);

  int before = 0, after = 0;
  for (int kill_at = 1; kill_at <= steps; ++kill_at) {
    SCOPED_TRACE(kill_at);
    for (const std::string_view name : {"save", "inbox", "autosave"}) ASSERT_TRUE(WriteFile(File(name), "old"));
    std::filesystem::remove_all(folder_.Root() / "files" / "Books");
    Stopped([&] {
      int step = 0;
      SetWriteHook([&](WriteStep, const Path&, std::size_t) {
        if (++step == kill_at) _exit(kStopped);
        return true;
      });
      Act();
      FileCommit::Flush();
    });
    const std::vector<std::string> found = Launch();
    EXPECT_THAT(found, testing::AnyOf(kBefore, kAfter));
    (found == kBefore ? before : after) += 1;
    EXPECT_THAT(Leftovers(), testing::IsEmpty());
  }
  // Up to the record nothing has happened; from it on everything has.
  EXPECT_EQ(before, 4);
  EXPECT_EQ(after, 5);
}

TEST_F(FileCommitTest, AFailedStepChangesNothingAndTheNextCommitTakesItAlong) {
  for (const WriteStep failing : {WriteStep::File, WriteStep::Record}) {
    SetWriteHook([&](WriteStep step, const Path&, std::size_t) { return step != failing; });
    Act();
    EXPECT_FALSE(FileCommit::Flush());
    EXPECT_TRUE(FileCommit::Failing());
    EXPECT_FALSE(FileCommit::Written(File("inbox")));
    EXPECT_EQ(FileCommit::Read(File("inbox")), "new");
    EXPECT_FALSE(FileCommit::Exists(File("autosave")));
    SetWriteHook({});
    EXPECT_EQ(ReadFile(File("inbox")), "old");
    EXPECT_THAT(Leftovers(), testing::IsEmpty());

    FileCommit::Write(File("other"), "new");
    EXPECT_TRUE(FileCommit::Flush());
    EXPECT_FALSE(FileCommit::Failing());
    EXPECT_TRUE(FileCommit::Written(File("inbox")));
    EXPECT_EQ(Launch(), kAfter);
    EXPECT_EQ(ReadFile(File("other")), "new");
    for (const std::string_view name : {"save", "inbox", "autosave"}) ASSERT_TRUE(WriteFile(File(name), "old"));
  }
}

TEST_F(FileCommitTest, ACommitWhoseRenamesFailStandsUntilALaunchCanFinishIt) {
  // The game stops after a commit whose record was written but one of whose renames failed.
  Stopped([&] {
    SetWriteHook([](WriteStep step, const Path& target, std::size_t) {
      return step != WriteStep::Rename || target.filename() != "inbox";
    });
    Act();
    const bool flushed = FileCommit::Flush();
    if (!flushed && !FileCommit::Written(File("inbox")) && FileCommit::Read(File("inbox")) == "new") _exit(kStopped);
  });
  EXPECT_EQ(ReadFile(File("inbox")), "old");

  // A launch whose renames fail too keeps the new files that the record names, and reads the whole commit.
  SetWriteHook([](WriteStep step, const Path&, std::size_t) { return step != WriteStep::Rename; });
  FileCommit::Hold(folder_.Root());
  EXPECT_EQ(FileCommit::Read(File("inbox")), "new");
  EXPECT_EQ(FileCommit::Read(File("save")), "new");
  EXPECT_FALSE(FileCommit::Exists(File("autosave")));
  EXPECT_FALSE(FileCommit::Flush());
  SetWriteHook({});
  EXPECT_EQ(Launch(), kAfter);
  EXPECT_THAT(Leftovers(), testing::IsEmpty());
}

TEST_F(FileCommitTest, ARecordThatAPowerCutBroughtBackTakesNoFilesOfALaterCommit) {
  std::string record;
  SetWriteHook([&](WriteStep step, const Path&, std::size_t) {
    if (step == WriteStep::Rename && record.empty()) record = *ReadFile(folder_.Root() / FileCommit::kRecordName);
    return true;
  });
  Act();
  ASSERT_TRUE(FileCommit::Flush());
  // A later commit stops before its record is written, and the power cut loses the emptying of the first record.
  Stopped([&] {
    SetWriteHook([](WriteStep step, const Path&, std::size_t) {
      if (step == WriteStep::Record) _exit(kStopped);
      return true;
    });
    FileCommit::Write(File("save"), "later");
    FileCommit::Write(File("inbox"), "later");
    FileCommit::Flush();
  });
  SetWriteHook({});
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kRecordName, record));
  EXPECT_EQ(Launch(), kAfter);
  EXPECT_THAT(Leftovers(), testing::IsEmpty());
}

TEST_F(FileCommitTest, ARecordNamesNoFileOutsideItsFolder) {
  const TempFolder outside;
  const Path victim = outside.Root() / "victim";
  ASSERT_TRUE(WriteFile(victim, "kept"));
  ASSERT_TRUE(WriteFile(Path(victim) += FileCommit::kNewMark, "taken"));
  const std::string far = victim.lexically_relative(folder_.Root()).string();
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kRecordName,
                        fmt::format(R"({{"replace": ["{}"], "remove": ["{}", "{}"]}})", far, far, victim.string())));
  EXPECT_EQ(Launch(), kBefore);
  EXPECT_EQ(ReadFile(victim), "kept");
}

TEST_F(FileCommitTest, ALaunchRemovesNewFilesThatNoRecordNames) {
  ASSERT_TRUE(WriteFile(Path(File("save")) += FileCommit::kNewMark, "new"));
  EXPECT_EQ(Launch(), kBefore);
  EXPECT_THAT(Leftovers(), testing::IsEmpty());
}

TEST_F(FileCommitTest, ARecordWhoseNewFilesWaitBesideTheirTargetsIsFinished) {
  ASSERT_TRUE(WriteFile(Path(File("save")) += ".a7.commit-new", "new"));
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kRecordName,
                        R"({"commit": "a7", "replace": ["files/Data/save"], "remove": ["files/Data/autosave"]})"));
  EXPECT_EQ(Launch(), (std::vector<std::string>{"new", "old", "none", "none"}));
  EXPECT_THAT(Leftovers(), testing::IsEmpty());
}

TEST_F(FileCommitTest, WhatWaitsForACommitGoesOnceItIsOnDiskAndNeverBefore) {
  int told = 0;
  SetWriteHook([](WriteStep step, const Path&, std::size_t) { return step != WriteStep::Record; });
  Act();
  FileCommit::AfterCommit([&] { ++told; });
  FileCommit::EndFrame();
  EXPECT_EQ(told, 0) << "the commit failed";
  SetWriteHook({});
  for (int frame = 0; frame < FileCommit::kRetryFrames; ++frame) FileCommit::EndFrame();
  EXPECT_EQ(told, 1);
  FileCommit::EndFrame();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(Launch(), kAfter);
}

TEST_F(FileCommitTest, OneFileIsWrittenWithoutARecord) {
  std::vector<WriteStep> steps;
  SetWriteHook([&](WriteStep step, const Path&, std::size_t) { return steps.push_back(step), true; });
  FileCommit::Hold(folder_.Root());
  FileCommit::Write(File("save"), "first");
  FileCommit::Write(File("save"), "second");
  EXPECT_EQ(FileCommit::Read(File("save")), "second");
  EXPECT_EQ(ReadFile(File("save")), "old");
  ASSERT_TRUE(FileCommit::Flush());
  EXPECT_THAT(steps, ElementsAre(WriteStep::File, WriteStep::Rename));
  EXPECT_EQ(ReadFile(File("save")), "second");
}

}  // namespace
}  // namespace tidemates
