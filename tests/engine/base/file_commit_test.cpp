#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <functional>

#include "engine/base/files.h"
#include "engine/base/outbox.h"
#include "engine/base/strings.h"
#include "support/temp_folder.h"

namespace tidemates {
namespace {

// The syncs of one folder, counted, and failed as a failing disk's would while `fail` is set.
struct FolderSyncs {
  void Watch(const Path& folder) {
    struct stat status{};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    device = status.st_dev;
    inode = status.st_ino;
  }
  dev_t device = 0;
  ino_t inode = 0;
  int count = 0;
  bool fail = false;
};
FolderSyncs syncs;

// The syncs of the commit's records, counted, and failed as a failing disk would while `fail_record_syncs` is set.
int record_syncs = 0;
bool fail_record_syncs = false;

bool IsRecord(const Path& path) {
  const std::string file = path.filename().string();
  return std::ranges::find(FileCommit::kRecordNames, file) != FileCommit::kRecordNames.end() ||
         file == FileCommit::kEarlierRecordName;
}

bool IsRecord(int fd) {
  char name[4096];
  const ssize_t length = ::readlink(fmt::format("/proc/self/fd/{}", fd).c_str(), name, sizeof name - 1);
  return length > 0 && IsRecord(Path(std::string(name, length)));
}

}  // namespace
}  // namespace tidemates

extern "C" int fdatasync(int fd) {
  if (tidemates::IsRecord(fd)) {
    ++tidemates::record_syncs;
    if (tidemates::fail_record_syncs) {
      errno = EIO;
      return -1;
    }
  }
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
  struct stat status{};
  if (tidemates::syncs.inode != 0 && ::fstat(fd, &status) == 0 && status.st_dev == tidemates::syncs.device &&
      status.st_ino == tidemates::syncs.inode) {
    ++tidemates::syncs.count;
    if (tidemates::syncs.fail) {
      errno = EIO;
      return -1;
    }
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace tidemates {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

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
      const bool record = std::ranges::find(FileCommit::kRecordNames, name) != FileCommit::kRecordNames.end();
      if (entry.is_regular_file() && name.find('.') != std::string::npos && !record) {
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
  // Three new files written beside their targets, the record, three renames and a removal.
  ASSERT_EQ(steps, 8);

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
    // A look at the folder, as a copy of it would be read, finds what the launch does.
    const std::string as_found = FileCommit::ReadAsFound(folder_.Root(), File("save")).value_or("none");
    const std::vector<std::string> found = Launch();
    EXPECT_EQ(as_found, found[0]);
    EXPECT_THAT(found, testing::AnyOf(kBefore, kAfter));
    (found == kBefore ? before : after) += 1;
    EXPECT_THAT(Leftovers(), testing::IsEmpty());
  }
  // Up to the record nothing has happened; from it on everything has.
  EXPECT_EQ(before, 4);
  EXPECT_EQ(after, 4);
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

// A power cut in the middle of a later commit's record leaves it empty, cut short, or mixed with the older record that
// it was written over: the launch takes the latest whole record, and no file of the later commit.
TEST_F(FileCommitTest, ALaterRecordThatAStopCutShortLeavesTheLatestWhole) {
  Act();
  ASSERT_TRUE(FileCommit::Flush());
  const std::string last = ReadFile(folder_.Root() / FileCommit::kRecordNames[0]).value_or("");
  ASSERT_NE(last.find(R"("sequence":1,)"), std::string::npos);
  const std::string later = ReplaceAll(last, R"("sequence":1,)", R"("sequence":9,)");
  for (const std::string& torn : {std::string(), later, later.substr(0, later.find('\n') + 1)}) {
    SCOPED_TRACE(torn);
    Stopped([&] {
      SetWriteHook([&](WriteStep step, const Path& record, std::size_t) {
        if (step == WriteStep::Record) {
          std::ofstream(record, std::ios::trunc) << torn;
          _exit(kStopped);
        }
        return true;
      });
      FileCommit::Write(File("save"), "later");
      FileCommit::Write(File("inbox"), "later");
      FileCommit::Flush();
    });
    EXPECT_EQ(Launch(), kAfter);
    EXPECT_THAT(Leftovers(), testing::IsEmpty());
  }
}

// The cut of the taken reports is written, unsynced, over the record before the commit's: a power cut in the middle of
// it leaves the commit's own record whole, with the reports that still wait.
TEST_F(FileCommitTest, ACutThatAStopLeftHalfWrittenLeavesTheCommitsRecordWhole) {
  Stopped([&] {
    FileCommit::Hold(folder_.Root());
    Outbox::Serve("service", [](const Report&) { return true; });
    Act();
    Outbox::Post("service", {{"gems", 90}});
    Outbox::Post("service", {}, "entry");
    SetWriteHook([](WriteStep step, const Path& target, std::size_t) {
      if (step == WriteStep::Remove && IsRecord(target)) {
        std::ofstream(target, std::ios::trunc) << R"({"commit": )";
        _exit(kStopped);
      }
      return true;
    });
    FileCommit::Flush();
  });
  EXPECT_EQ(Launch(), kAfter);
  EXPECT_EQ(Outbox::Awaiting("entry").size(), 1);
}

// Each of the two records' files has a name that lasts before a record is first written in it, and none after.
TEST_F(FileCommitTest, EachRecordsFileIsNamedForGoodBeforeItsFirstRecord) {
  FileCommit::Hold(folder_.Root());
  syncs.Watch(folder_.Root());
  std::vector<int> synced_at_record;
  SetWriteHook([&](WriteStep step, const Path&, std::size_t) {
    if (step == WriteStep::Record) synced_at_record.push_back(syncs.count);
    return true;
  });
  for (const char* content : {"first", "second", "third"}) {
    FileCommit::Write(File("save"), content);
    ASSERT_TRUE(FileCommit::Flush());
  }
  EXPECT_THAT(synced_at_record, ElementsAre(1, 2, 2));
  syncs = {};
}

// A launch puts the last commit's files in place once: what is written after it, outside any commit, stays.
TEST_F(FileCommitTest, ALaunchFinishesTheLastCommitOnce) {
  Act();
  ASSERT_TRUE(FileCommit::Flush());
  EXPECT_EQ(Launch(), kAfter);
  ASSERT_TRUE(WriteFile(File("autosave"), "restored"));
  EXPECT_EQ(Launch()[3], "restored");
}

TEST_F(FileCommitTest, ARecordNamesNoFileOutsideItsFolder) {
  const TempFolder outside;
  const Path victim = outside.Root() / "victim";
  ASSERT_TRUE(WriteFile(victim, "kept"));
  ASSERT_TRUE(WriteFile(Path(victim) += FileCommit::kNewMark, "taken"));
  const std::string far = victim.lexically_relative(folder_.Root()).string();
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kEarlierRecordName,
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
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kEarlierRecordName,
                        R"({"commit": "a7", "replace": ["files/Data/save"], "remove": ["files/Data/autosave"]})"));
  EXPECT_EQ(Launch(), (std::vector<std::string>{"new", "old", "none", "none"}));
  EXPECT_THAT(Leftovers(), testing::IsEmpty());
}

TEST_F(FileCommitTest, AReportLeavesOnceItsCommitIsOnDiskAndNeverBefore) {
  std::vector<std::string> taken;
  Outbox::Serve("service", [&](const Report& report) { return taken.push_back(report.id), true; });
  SetWriteHook([](WriteStep step, const Path&, std::size_t) { return step != WriteStep::Record; });
  Act();
  const std::string id = Outbox::Post("service", {{"gems", 90}});
  FileCommit::EndFrame();
  EXPECT_THAT(taken, IsEmpty()) << "the commit failed";
  SetWriteHook({});
  for (int frame = 0; frame < FileCommit::kRetryFrames; ++frame) FileCommit::EndFrame();
  EXPECT_THAT(taken, ElementsAre(id));
  FileCommit::EndFrame();
  EXPECT_THAT(taken, ElementsAre(id));
  EXPECT_EQ(Launch(), kAfter);
}

// An outright report tells of what no kill undoes, such as an ad that was shown: when its commit fails, or waits for
// its next try, it leaves at once, and once, while the commit's other reports wait for the commit.
TEST_F(FileCommitTest, AnOutrightReportLeavesAtOnceWhenItsCommitCannotBeWritten) {
  std::vector<std::string> taken;
  Outbox::Serve("service", [&](const Report& report) { return taken.push_back(report.id), true; });
  SetWriteHook([](WriteStep step, const Path&, std::size_t) { return step != WriteStep::Record; });
  Act();
  const std::string reward = Outbox::Post("service", {{"gems", 90}});
  const std::string shown = Outbox::PostOutright("service", {{"ad", 1}});
  FileCommit::EndFrame();
  EXPECT_THAT(taken, ElementsAre(shown));
  const std::string paid = Outbox::PostOutright("service", {{"ad", 2}});
  FileCommit::EndFrame();
  EXPECT_THAT(taken, ElementsAre(shown, paid)) << "the next try is frames away";
  SetWriteHook({});
  for (int frame = 0; frame < FileCommit::kRetryFrames; ++frame) FileCommit::EndFrame();
  EXPECT_THAT(taken, ElementsAre(shown, paid, reward));
  EXPECT_EQ(Launch(), kAfter);
  EXPECT_THAT(taken, ElementsAre(shown, paid, reward));
}

// The service stands outside the process: what it took is written at once to a file of its own.
TEST_F(FileCommitTest, AKillAtAnyStepSendsTheReportOfACommitThatStandsAndOnlyThen) {
  const Path service = folder_.Root() / "taken";
  const auto serve = [&] {
    Outbox::Serve("service", [&](const Report& report) {
      std::ofstream(service, std::ios::app) << report.id << ' ' << report.body["gems"] << '\n';
      return true;
    });
  };
  for (int kill_at = 1; kill_at <= 9; ++kill_at) {
    SCOPED_TRACE(kill_at);
    for (const std::string_view name : {"save", "inbox", "autosave"}) ASSERT_TRUE(WriteFile(File(name), "old"));
    std::filesystem::remove_all(folder_.Root() / "files" / "Books");
    std::filesystem::remove(service);
    Stopped([&] {
      int step = 0;
      SetWriteHook([&](WriteStep, const Path&, std::size_t) {
        if (++step == kill_at) _exit(kStopped);
        return true;
      });
      FileCommit::Hold(folder_.Root());
      serve();
      Act();
      Outbox::Post("service", {{"gems", 90}});
      FileCommit::Flush();
      _exit(kStopped);
    });
    const std::vector<std::string> found = Launch();
    serve();
    const std::vector<std::string> lines = Split(ReadFile(service).value_or(""), '\n', EmptyParts::Drop);
    if (found == kBefore) {
      EXPECT_THAT(lines, IsEmpty());
    } else {
      // Taken before the kill and again at the launch, with one id: the service counts it once.
      ASSERT_THAT(lines, testing::Not(IsEmpty()));
      EXPECT_THAT(lines, testing::Each(lines[0]));
      EXPECT_THAT(lines[0], testing::EndsWith(" 90"));
    }
    // Once taken, a later commit leaves it out of the record.
    FileCommit::Write(File("save"), "later");
    ASSERT_TRUE(FileCommit::Flush());
    Launch();
    serve();
    EXPECT_EQ(Split(ReadFile(service).value_or(""), '\n', EmptyParts::Drop), lines);
  }
}

// The record is written but its sync fails: a launch may find it or the one before. Neither its files nor its report go
// out; then a kill before the next commit's first write lets the launch take the record as the disk kept it, or the
// game goes on and the next commit takes its place. Either way the report is taken, under its one id, and no new file
// is left.
TEST_F(FileCommitTest, ACommitWhoseRecordMayNotLastHoldsItsReportUntilOneDoes) {
  const Path service = folder_.Root() / "taken";
  const auto taken = [&] { return Split(ReadFile(service).value_or(""), '\n', EmptyParts::Drop); };
  Outbox::Serve("service", [&](const Report& report) {
    std::ofstream(service, std::ios::app) << report.id << '\n';
    return true;
  });
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed);
    std::filesystem::remove(service);
    Act();
    const std::string id = Outbox::Post("service", {{"gems", 90}});
    fail_record_syncs = true;
    EXPECT_FALSE(FileCommit::Flush());
    fail_record_syncs = false;
    EXPECT_THAT(taken(), IsEmpty());
    EXPECT_EQ(ReadFile(File("inbox")), "old");
    EXPECT_EQ(FileCommit::Read(File("inbox")), "new");
    EXPECT_FALSE(FileCommit::Exists(File("autosave")));

    if (killed) {
      Stopped([&] {
        SetWriteHook([](WriteStep step, const Path&, std::size_t) {
          if (step == WriteStep::File) _exit(kStopped);
          return true;
        });
        FileCommit::Write(File("other"), "new");
        FileCommit::Flush();
      });
    } else {
      FileCommit::Write(File("other"), "new");
      EXPECT_TRUE(FileCommit::Flush());
    }
    EXPECT_EQ(Launch(), kAfter);
    EXPECT_THAT(taken(), testing::AllOf(testing::Not(IsEmpty()), testing::Each(id)));
    EXPECT_THAT(Leftovers(), IsEmpty());
    for (const std::string_view name : {"save", "inbox", "autosave"}) ASSERT_TRUE(WriteFile(File(name), "old"));
    std::filesystem::remove_all(folder_.Root() / "files" / "Books");
  }
}

// A kill may come before the record, or its name, was synced: a record of an earlier version, renamed into place, or
// one of this version that a kill left between its write and its sync.
TEST_F(FileCommitTest, ALaunchMakesTheRecordThatItFindsLastBeforeItActsOnIt) {
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier);
    if (earlier) {
      ASSERT_TRUE(WriteFile(Path(File("save")) += ".a7.commit-new", "new"));
      ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kEarlierRecordName,
                            R"({"commit": "a7", "replace": ["files/Data/save"]})"));
    } else {
      ASSERT_TRUE(WriteFile(File("save"), "old"));
      Stopped([&] {
        SetWriteHook([](WriteStep step, const Path&, std::size_t) {
          if (step == WriteStep::Rename) _exit(kStopped);
          return true;
        });
        Act();
        FileCommit::Flush();
      });
    }
    syncs.Watch(folder_.Root());
    record_syncs = 0;
    int folder_at_rename = -1, record_at_rename = -1;
    SetWriteHook([&](WriteStep step, const Path&, std::size_t) {
      if (step == WriteStep::Rename && folder_at_rename < 0) {
        folder_at_rename = syncs.count;
        record_at_rename = record_syncs;
      }
      return true;
    });
    EXPECT_EQ(Launch()[0], "new");
    EXPECT_GT(folder_at_rename, 0);
    EXPECT_GT(record_at_rename, 0);
    syncs = {};
  }
}

// A folder whose files a commit removed is removed whole before their removals were synced, and the next record, of a
// commit or of a launch, no longer names them: the folder that held it keeps its removal first.
TEST_F(FileCommitTest, AFolderRemovedWholeAfterItsCommitStaysGoneBeforeALaterRecord) {
  const Path drafts = folder_.Root() / "files" / "Drafts";
  for (const bool launch : {false, true}) {
    SCOPED_TRACE(launch);
    ASSERT_TRUE(WriteFile(drafts / "note", "old"));
    FileCommit::Hold(folder_.Root());
    FileCommit::Remove(drafts / "note");
    ASSERT_TRUE(FileCommit::Flush());
    std::filesystem::remove_all(drafts);
    syncs.Watch(folder_.Root() / "files");
    int synced_at_record = -1;
    SetWriteHook([&](WriteStep step, const Path&, std::size_t) {
      if (step == WriteStep::Record && synced_at_record < 0) synced_at_record = syncs.count;
      return true;
    });
    if (launch) {
      Launch();
    } else {
      FileCommit::Write(File("save"), "new");
      ASSERT_TRUE(FileCommit::Flush());
    }
    EXPECT_GT(synced_at_record, 0);
    syncs = {};
  }
}

// A file written and removed in one frame, in a folder that neither made.
TEST_F(FileCommitTest, ARemovalInAFolderThatIsNotThereFinishesItsCommit) {
  FileCommit::Hold(folder_.Root());
  const Path draft = folder_.Root() / "files" / "Drafts" / "note";
  FileCommit::Write(draft, "new");
  FileCommit::Remove(draft);
  EXPECT_TRUE(FileCommit::Flush());
  FileCommit::Write(File("save"), "new");
  EXPECT_TRUE(FileCommit::Flush());
  EXPECT_EQ(Launch()[0], "new");
}

TEST_F(FileCommitTest, AReportThatAwaitsOutlastsCommitsAndALaunchUntilReleased) {
  std::vector<std::string> taken;
  const auto serve = [&] {
    Outbox::Serve("service", [&](const Report& report) { return taken.push_back(report.id), true; });
  };
  FileCommit::Hold(folder_.Root());
  serve();
  const std::string held = Outbox::Post("service", {}, "entry");
  const std::string dropped = Outbox::Post("service", {}, "other entry");
  ASSERT_TRUE(FileCommit::Flush());
  Act();
  ASSERT_TRUE(FileCommit::Flush());
  EXPECT_THAT(taken, IsEmpty());
  EXPECT_EQ(Outbox::Awaiting("entry").size(), 1);

  Launch();
  serve();
  EXPECT_THAT(taken, IsEmpty());
  Outbox::Withdraw("other entry");
  Outbox::Release("entry");
  EXPECT_THAT(taken, IsEmpty()) << "before the commit";
  FileCommit::EndFrame();
  EXPECT_THAT(taken, ElementsAre(held));
  Launch();
  serve();
  EXPECT_THAT(taken, ElementsAre(held));
  EXPECT_THAT(Outbox::Awaiting("other entry"), IsEmpty());
}

// A kill in the middle of the record's own write, here by the limit on a file's size, leaves the last record whole, and
// the reports that it keeps.
TEST_F(FileCommitTest, AKillInTheMiddleOfTheRecordKeepsTheReportsOfTheLast) {
  FileCommit::Hold(folder_.Root());
  const std::string held = Outbox::Post("service", {}, "entry");
  ASSERT_TRUE(FileCommit::Flush());
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core{}, limit{.rlim_cur = 4096, .rlim_max = 4096};
    setrlimit(RLIMIT_CORE, &no_core);
    FileCommit::Hold(folder_.Root());
    FileCommit::Write(File("save"), "new");
    Outbox::Post("service", {{"text", std::string(1 << 16, 'x')}});
    setrlimit(RLIMIT_FSIZE, &limit);
    FileCommit::Flush();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  Launch();
  ASSERT_EQ(Outbox::Awaiting("entry").size(), 1);
  EXPECT_EQ(Outbox::Awaiting("entry")[0].id, held);
  EXPECT_EQ(ReadFile(File("save")), "old");
  EXPECT_THAT(Leftovers(), IsEmpty());
}

// A full disk, here the limit on a file's size, cuts the record short as it is written: no launch can take it, so the
// commit's new files go at once rather than fill what room is left at each try.
TEST_F(FileCommitTest, ARecordThatAFullDiskCutShortLeavesNoNewFile) {
  FileCommit::Hold(folder_.Root());
  FileCommit::Write(File("save"), "new");
  Outbox::Post("unserved", {{"text", std::string(1 << 16, 'x')}});
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit full{.rlim_cur = 4096, .rlim_max = limit.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  const bool flushed = FileCommit::Flush();
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(flushed);
  EXPECT_THAT(Leftovers(), IsEmpty());
  EXPECT_TRUE(FileCommit::Flush());
  EXPECT_EQ(Launch()[0], "new");
  EXPECT_THAT(Leftovers(), IsEmpty());
}

TEST_F(FileCommitTest, OneFileTakesARecordAndIsRenamedIntoPlace) {
  std::vector<WriteStep> steps;
  SetWriteHook([&](WriteStep step, const Path&, std::size_t) { return steps.push_back(step), true; });
  FileCommit::Hold(folder_.Root());
  FileCommit::Write(File("save"), "first");
  FileCommit::Write(File("save"), "second");
  EXPECT_EQ(FileCommit::Read(File("save")), "second");
  EXPECT_EQ(ReadFile(File("save")), "old");
  ASSERT_TRUE(FileCommit::Flush());
  EXPECT_THAT(steps, ElementsAre(WriteStep::File, WriteStep::Record, WriteStep::Rename));
  EXPECT_EQ(ReadFile(File("save")), "second");
  EXPECT_THAT(Leftovers(), IsEmpty());
}

// A launch takes an earlier version's record before one of this version: while it cannot be removed, a commit's files
// and reports go no further.
TEST_F(FileCommitTest, ACommitWaitsWhileAnEarlierVersionsRecordCannotBeRemoved) {
  const Path earlier = folder_.Root() / FileCommit::kEarlierRecordName;
  ASSERT_TRUE(WriteFile(Path(File("save")) += ".a7.commit-new", "new"));
  ASSERT_TRUE(WriteFile(earlier, R"({"commit": "a7", "replace": ["files/Data/save"]})"));
  std::vector<std::string> taken;
  Outbox::Serve("service", [&](const Report& report) { return taken.push_back(report.id), true; });
  SetWriteHook(
      [&](WriteStep step, const Path& target, std::size_t) { return step != WriteStep::Remove || target != earlier; });
  FileCommit::Hold(folder_.Root());
  EXPECT_EQ(ReadFile(File("save")), "new");
  FileCommit::Write(File("inbox"), "later");
  const std::string id = Outbox::Post("service", {});
  EXPECT_FALSE(FileCommit::Flush());
  EXPECT_THAT(taken, IsEmpty());
  EXPECT_EQ(ReadFile(File("inbox")), "old");
  EXPECT_EQ(FileCommit::Read(File("inbox")), "later");

  SetWriteHook({});
  EXPECT_TRUE(FileCommit::Flush());
  EXPECT_THAT(taken, ElementsAre(id));
  EXPECT_FALSE(std::filesystem::exists(earlier));
  EXPECT_EQ(Launch(), (std::vector<std::string>{"new", "later", "none", "old"}));
  EXPECT_THAT(taken, ElementsAre(id));
}

// A kill while that record stands, whether its files were put in place at the launch or by the commit after, leaves
// its state whole, without the commit that waited or its report; once it can go, the next commit lands.
TEST_F(FileCommitTest, AKillWhileAnEarlierVersionsRecordStandsUndoesTheCommitThatWaitedAndItsReport) {
  const Path earlier = folder_.Root() / FileCommit::kEarlierRecordName;
  const Path service = folder_.Root() / "taken";
  const auto serve = [&] {
    Outbox::Serve("service", [&](const Report&) { return std::ofstream(service, std::ios::app) << '.', true; });
  };
  for (const bool renamed_at_launch : {true, false}) {
    SCOPED_TRACE(renamed_at_launch);
    ASSERT_TRUE(WriteFile(File("inbox"), "old"));
    ASSERT_TRUE(WriteFile(Path(File("save")) += ".a7.commit-new", "new"));
    ASSERT_TRUE(WriteFile(earlier, R"({"commit": "a7", "replace": ["files/Data/save"]})"));
    std::filesystem::remove(service);
    Stopped([&] {
      bool launching = true;
      SetWriteHook([&](WriteStep step, const Path& target, std::size_t) {
        if (step == WriteStep::Rename) return renamed_at_launch || !launching;
        return step != WriteStep::Remove || target != earlier;
      });
      FileCommit::Hold(folder_.Root());
      serve();
      launching = false;
      FileCommit::Write(File("inbox"), "later");
      Outbox::Post("service", {});
      if (!FileCommit::Flush() && FileCommit::Read(File("inbox")) == "later") _exit(kStopped);
    });
    EXPECT_EQ(Launch(), (std::vector<std::string>{"new", "old", "none", "old"}));
    serve();
    EXPECT_FALSE(std::filesystem::exists(service));
    EXPECT_THAT(Leftovers(), IsEmpty());
    FileCommit::Write(File("inbox"), "again");
    EXPECT_TRUE(FileCommit::Flush());
    EXPECT_EQ(Launch(), (std::vector<std::string>{"new", "again", "none", "old"}));
  }
}

// As the last version wrote them: the new contents, here not text, after a line of names and sizes with their check.
TEST_F(FileCommitTest, ARecordThatHoldsTheContentsOfItsFilesIsFinished) {
  const std::string bytes("\xff\x00\xfe", 3);
  const std::string head = R"({"commit": "b3", "files": [{"path": "files/Data/save", "bytes": 3, "own": true}], )"
                           R"("remove": ["files/Data/autosave"], "outbox": [], "check": "f920331be414d2fc"})";
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kEarlierRecordName, head + '\n' + bytes));
  EXPECT_EQ(FileCommit::ReadAsFound(folder_.Root(), File("save")), bytes);
  EXPECT_EQ(Launch(), (std::vector<std::string>{bytes, "old", "none", "none"}));
  EXPECT_EQ(std::filesystem::status(File("save")).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);
  EXPECT_FALSE(std::filesystem::exists(folder_.Root() / FileCommit::kEarlierRecordName));
  EXPECT_THAT(Leftovers(), IsEmpty());

  // Torn: no commit.
  ASSERT_TRUE(WriteFile(folder_.Root() / FileCommit::kEarlierRecordName, head + '\n' + bytes.substr(0, 2)));
  ASSERT_TRUE(WriteFile(File("save"), "old"));
  EXPECT_EQ(Launch()[0], "old");
}

}  // namespace
}  // namespace tidemates
