/*
 * Checks a set of units against each other and joins units into one program and one CSV line
 * table. CheckTogether first makes sure that names are unique and targets exist, because the later
 * checks look nodes up by name. Each check throws a CompileError at the first fault it meets. Link
 * repeats none of them.
 */
#include <fmt/format.h>

#include <array>
#include <map>
#include <set>

#include "engine/base/csv.h"
#include "tools/story/compiler.h"

namespace tidemates::script {
namespace {

using Mentions = std::vector<Unit::Mention> Unit::*;

// Visits in the order of the units and of their mentions, so of two duplicates the later one is
// reported and the earlier one is named as the first.
void ForEach(std::span<const Unit> units, Mentions kind, auto visit) {
  for (const Unit& unit : units) {
    for (const Unit::Mention& mention : unit.*kind) visit(unit.file, mention);
  }
}

// Gives each name with its place.
std::map<std::string, std::string> CheckUnique(std::span<const Unit> units, Mentions kind, std::string_view what) {
  std::map<std::string, std::string> places;
  ForEach(units, kind, [&](const std::string& file, const Unit::Mention& mention) {
    const auto [first, is_new] = places.emplace(mention.name, fmt::format("{}:{}", file, mention.line));
    if (is_new) return;
    throw CompileError(file, mention.line,
                       fmt::format("duplicate {} '{}', first at {}", what, mention.name, first->second));
  });
  return places;
}

// The game keeps one place to return to.
void CheckCallsDoNotNest(std::span<const Unit> units) {
  // Grows from the called nodes along their jumps until a pass adds nothing. If a call runs A and
  // A jumps to B, both are in the set, and a call that stands in B is an error.
  std::set<std::string> called;
  ForEach(units, &Unit::calls, [&](const std::string&, const Unit::Mention& call) { called.insert(call.name); });
  for (std::size_t known = 0; known != called.size();) {
    known = called.size();
    ForEach(units, &Unit::gotos, [&](const std::string&, const Unit::Mention& jump) {
      if (called.contains(jump.inNode)) called.insert(jump.name);
    });
  }
  ForEach(units, &Unit::calls, [&](const std::string& file, const Unit::Mention& call) {
    if (!called.contains(call.inNode)) return;
    throw CompileError(file, call.line, fmt::format("'{}' runs inside a call, and calls do not nest", call.inNode));
  });
}

}  // namespace

void CheckTogether(std::span<const Unit> units) {
  const auto nodes = CheckUnique(units, &Unit::nodes, "node");
  CheckUnique(units, &Unit::groups, "choice group");
  for (const Mentions kind : {&Unit::gotos, &Unit::calls}) {
    ForEach(units, kind, [&](const std::string& file, const Unit::Mention& target) {
      if (!nodes.contains(target.name)) throw CompileError(file, target.line, "unknown node '" + target.name + "'");
    });
  }
  CheckCallsDoNotNest(units);
  // Runs last: it takes for granted that a name stands for one node.
  CheckPaths(units);
}

TesselProgram Link(std::span<const Unit> units) {
  std::vector<Tessel::Program> programs;
  std::string table = "id,text\n";
  for (const Unit& unit : units) {
    programs.push_back(unit.program);
    for (const auto& [id, text] : unit.lines) table += CsvLine(std::array{id, text});
  }
  return {Tessel::Program::Combine(programs).Serialize(), table, "en"};
}

}  // namespace tidemates::script
