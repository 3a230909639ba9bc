#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "core/state/encrypter.h"
#include "engine/base/json.h"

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

}  // namespace
}  // namespace tidemates
