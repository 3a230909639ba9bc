#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <unistd.h>

#include "core/state/encrypter.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/outbox.h"

namespace tidemates {
namespace {

// Books full of short keys and values, as a long-played game has them.
Json TreeOfSize(std::size_t bytes) {
  Json tree;
  for (int book = 1; DumpJson(tree).size() < bytes; ++book) {
    Json& unlocks = tree["library"][fmt::format("sunmere_{}", book)]["closet_unlocks"];
    for (int item = 1; item <= 200; ++item) unlocks[fmt::format("daywear@{}", item)] = "30";
  }
  return tree;
}

// The aim is 5 ms.
void SerialiseAndEncryptSave(benchmark::State& state) {
  const Json tree = TreeOfSize(200 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(Encrypter::EncryptRijndael(DumpJson(tree), "phrase"));
  state.counters["tree_bytes"] = static_cast<double>(DumpJson(tree).size());
}
BENCHMARK(SerialiseAndEncryptSave)->Unit(benchmark::kMillisecond);

// A folder of the disk (not of memory), removed at the end.
struct Scratch {
  Scratch() : folder(std::filesystem::temp_directory_path() / fmt::format("tidemates-bench-{}", ::getpid())) {
    std::filesystem::create_directories(folder / "files" / "Data");
  }
  ~Scratch() { std::filesystem::remove_all(folder); }
  Path folder;
};

// What a grant changes: the saved game of a long-played game, and two small files (the inbox and the preferences).
struct Action {
  std::string save = Encrypter::EncryptRijndael(DumpJson(TreeOfSize(200 * 1024)), "phrase");
  std::string small = std::string(1024, 'x');
};

// Today's save alone, each file written beside its target, synced and renamed.
void WriteTheSave(benchmark::State& state) {
  const Scratch scratch;
  const Action action;
  for (auto _ : state) benchmark::DoNotOptimize(WriteFile(scratch.folder / "files/Data/savegame.dat", action.save));
}
BENCHMARK(WriteTheSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three files of the action so, one after another: a kill between them leaves a mix.
void WriteThreeFilesApart(benchmark::State& state) {
  const Scratch scratch;
  const Action action;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteFile(scratch.folder / "files/Data/savegame.dat", action.save));
    benchmark::DoNotOptimize(WriteFile(scratch.folder / "files/Data/inbox.dat", action.small));
    benchmark::DoNotOptimize(WriteFile(scratch.folder / "prefs.json", action.small));
  }
}
BENCHMARK(WriteThreeFilesApart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same three as one commit, as the frame's end writes them.
void CommitThreeFiles(benchmark::State& state) {
  const Scratch scratch;
  const Action action;
  FileCommit::Hold(scratch.folder);
  for (auto _ : state) {
    FileCommit::Write(scratch.folder / "files/Data/savegame.dat", action.save);
    FileCommit::Write(scratch.folder / "files/Data/inbox.dat", action.small);
    FileCommit::Write(scratch.folder / "prefs.json", action.small);
    if (!FileCommit::Flush()) state.SkipWithError("The commit failed");
  }
}
BENCHMARK(CommitThreeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// And with what a purchase tells the services: its analytics events and push tags ride in the commit's record.
void CommitThreeFilesWithReports(benchmark::State& state) {
  const Scratch scratch;
  const Action action;
  FileCommit::Hold(scratch.folder);
  Outbox::Serve("analytics", [](const Report&) { return true; });
  const Json event = {{"name", "purchase_completed"}, {"parameters", {{"product", "gems1"}, {"balance_gems", 90}}}};
  for (auto _ : state) {
    FileCommit::Write(scratch.folder / "files/Data/savegame.dat", action.save);
    FileCommit::Write(scratch.folder / "files/Data/inbox.dat", action.small);
    FileCommit::Write(scratch.folder / "prefs.json", action.small);
    for (int report = 0; report < 4; ++report) Outbox::Post("analytics", event);
    if (!FileCommit::Flush()) state.SkipWithError("The commit failed");
  }
}
BENCHMARK(CommitThreeFilesWithReports)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tidemates
