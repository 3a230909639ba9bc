#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>

#include "online/rules/business_rules.h"

namespace tidemates {
namespace {

// A targeting condition of `tests` braced tests, each of its own, as a remote record may send one: 50,000 of them take
// 997 kB, just under the bound on a remote parameter.
std::string ConditionOf(int tests) {
  std::string condition;
  for (int test = 0; test < tests; ++test) {
    if (test > 0) condition += test % 2 == 0 ? " and " : " or ";
    condition += test % 3 == 0 ? fmt::format("{{gems>={}}}", test) : fmt::format("{{purchases<{}}}", test);
  }
  return condition;
}

// The facts come as the callers' own, so the game need not run; they are replaced as the player's are. Its cost grows
// with the condition's length, not with the length's square.
void EvaluateALongCondition(benchmark::State& state) {
  const std::string condition = ConditionOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(BusinessRules::CheckCondition(condition, {{"gems", 150}, {"purchases", 2}}));
  }
  state.counters["condition_bytes"] = static_cast<double>(condition.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(EvaluateALongCondition)->Arg(2'000)->Arg(20'000)->Arg(50'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tidemates
