#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "server/tree_store.h"
#include "support/temp_folder.h"

namespace tidemates::server {
namespace {

// A node as wide as the backend allows, read and written whole, while every other caller waits.
constexpr int kWidth = 2'000;

Json WideNode() {
  Json node = Json::object();
  for (int child = 0; child < kWidth; ++child) node[fmt::format("quest_{}", child)] = {{"count", child}, {"tier", 1}};
  return node;
}

void ReadWideNode(benchmark::State& state) {
  const TempFolder folder;
  Sqlite db(folder.Root() / "tree.sqlite");
  TreeStore tree(db);
  tree.Set("user/wide", WideNode());
  for (auto _ : state) benchmark::DoNotOptimize(tree.Read("user/wide"));
}
BENCHMARK(ReadWideNode)->Unit(benchmark::kMillisecond);

// Parsing the body included, as a request has it.
void UpdateWideNode(benchmark::State& state) {
  const TempFolder folder;
  Sqlite db(folder.Root() / "tree.sqlite");
  TreeStore tree(db);
  const std::string body = WideNode().dump();
  for (auto _ : state) tree.Update("user/wide", ParseBody(body));
}
BENCHMARK(UpdateWideNode)->Unit(benchmark::kMillisecond);

// A node stored before the bound on width, read whole: its cost grows with its width, not with the width's square.
void ReadANodeStoredBeforeTheBound(benchmark::State& state) {
  const TempFolder folder;
  const int width = static_cast<int>(state.range(0));
  {
    Sqlite old(folder.Root() / "tree.sqlite");
    old.Run("CREATE TABLE leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
    old.Atomically([&] {
      for (int child = 0; child < width; ++child)
        old.Run("INSERT INTO leaves VALUES (?, '1')", {fmt::format("/u/wide/{}/", child)});
    });
  }
  Sqlite db(folder.Root() / "tree.sqlite");
  TreeStore tree(db);
  for (auto _ : state) benchmark::DoNotOptimize(tree.Read("u/wide"));
  state.SetComplexityN(width);
}
BENCHMARK(ReadANodeStoredBeforeTheBound)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tidemates::server
