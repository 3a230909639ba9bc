// The paths of a story as a graph of instructions: whether each node leads to an end, whether jumps go round without
// showing anything, and whether a choice can show no option.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/base/strings.h"
#include "story/runtime/library.h"
#include "tools/story/compiler.h"

namespace tidemates::script {
namespace {

using Tessel::Instruction;
using Tessel::OpCode;
using Vertex = std::size_t;

// Points into the units, which must outlive it. The vertices of a node are consecutive:
// instruction i is vertex `first + i`.
struct NodeAt {
  const Unit* unit;
  const Tessel::Node* node;
  Vertex first;  // The vertex of its first instruction.
};

// Word 0 is the command itself: "pushNetwork Shop" gives "pushNetwork" at 0, "Shop" at 1 and
// nothing at 2. An empty optional equals no string, so callers can compare the result without
// testing it first.
std::optional<std::string> CommandWord(const Instruction& instruction, std::size_t index = 0) {
  if (instruction.Opcode != OpCode::RunCommand || instruction.Operands.empty()) return std::nullopt;
  const std::vector<std::string> words = Split(instruction.Operands[0].StringValue(), ' ', EmptyParts::Drop);
  return index < words.size() ? std::optional(words[index]) : std::nullopt;
}

// "S01_E003": the start of book 1's episode 3, whose own variables begin "$s01003_".
std::optional<std::string> EpisodePrefix(std::string_view node) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::ranges::all_of(node.substr(from, count), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The size is tested first, because substr throws when it starts past the end of a shorter name.
  if (node.size() != 8 || node[0] != 'S' || node.substr(3, 2) != "_E" || !digits(1, 2) || !digits(5, 3)) {
    return std::nullopt;
  }
  return fmt::format("$s{}{}_", node.substr(1, 2), node.substr(5, 3));
}

// Every instruction of every node is a vertex, and the steps between them are the edges. The
// constructor builds the whole graph; the three checks only read it and can run in any order.
class Paths {
 public:
  explicit Paths(std::span<const Unit> units) : units_(units) {
    for (const Unit& unit : units) {
      for (const auto& [name, node] : unit.program.Nodes) {
        // at_.size() is the node's first vertex only while none of its instructions has been
        // added. A std::map does not move its elements as it grows, so the pointers that at_ keeps
        // into nodes_ stay valid.
        nodes_.emplace(name, NodeAt{&unit, &node, at_.size()});
        for (std::size_t i = 0; i < node.Instructions.size(); ++i) at_.push_back({&nodes_.at(name), i});
      }
    }
    // Must run before Link, which reads callOf_ and calledRegion_.
    NoteCalls();
    Link();
  }

  void CheckCycles() const {
    // Depth first over the vertices that show nothing; a vertex on the stack met again closes a cycle.
    enum class Mark { New, OnStack, Done };
    std::vector<Mark> marks(at_.size(), Mark::New);
    for (Vertex root = 0; root < at_.size(); ++root) {
      // Vertices that show something are never entered, which cuts each loop that passes through
      // one.
      if (marks[root] != Mark::New || Shows(root)) continue;
      std::vector<std::pair<Vertex, std::size_t>> stack{{root, 0}};
      marks[root] = Mark::OnStack;
      while (!stack.empty()) {
        auto& [vertex, next] = stack.back();
        if (next == steps_[vertex].size()) {
          marks[vertex] = Mark::Done;
          stack.pop_back();
          continue;
        }
        // The position is kept on the stack, so the search goes on with the following step once
        // this vertex is on top again. Both references die when emplace_back moves the stack,
        // which is why the loop starts over right after it.
        const Vertex to = steps_[vertex][next++];
        // A vertex that is Done has had all its steps followed without closing a cycle, so it need
        // not be entered again.
        if (Shows(to) || marks[to] == Mark::Done) continue;
        if (marks[to] == Mark::New) {
          marks[to] = Mark::OnStack;
          stack.emplace_back(to, 0);
          continue;
        }
        // `to` is on the stack here, so it is found. With A, B, C on the stack and a step from C
        // to B, the cycle is B, C.
        const auto from = std::ranges::find(stack, to, &std::pair<Vertex, std::size_t>::first);
        FailCycle(std::span(from, stack.end()));
      }
    }
  }

  void CheckEnds() const {
    const std::vector<bool> ends = ReachesEnd();
    for (const Unit& unit : units_) {
      for (const Unit::Mention& node : unit.nodes) {
        // Only the first vertex of a node counts: some way from its beginning must reach an end,
        // not every branch.
        if (ends[nodes_.at(node.name).first]) continue;
        // Named where the way out lacks, not at the node that only leads there.
        const NodeAt& trap = nodes_.at(Trap(node.name, ends));
        // The trap may be in another unit than `node`, so its line is looked up in its own unit.
        const auto mention = std::ranges::find(trap.unit->nodes, trap.node->Name, &Unit::Mention::name);
        throw CompileError(trap.unit->file, mention == trap.unit->nodes.end() ? 0 : mention->line,
                           fmt::format("no end can be reached from the node '{}': every way on from it comes back, so "
                                       "the episode would play on for ever. Give it a way out: let a branch run to "
                                       "the end of a node, or end it with @return or @exit",
                                       trap.node->Name));
      }
    }
  }

  // Judges choices only when the first unit holds an episode's start node, since both the starting
  // point and the prefix of the variables come from it.
  void CheckChoices() const {
    const Unit& episode = units_.front();
    std::optional<std::string> prefix;
    Vertex start = 0;
    for (const auto& [name, node] : episode.program.Nodes) {
      // Assigns as it tests: prefix is still empty after the loop when no name fits.
      if ((prefix = EpisodePrefix(name))) {
        start = nodes_.at(name).first;
        break;
      }
    }
    if (!prefix) return;
    // Goes through calls, so a choice in a called node is judged too.
    const std::vector<bool> reached = Reach({start}, /*through_calls=*/true);
    for (const Unit& unit : units_) {
      for (const Unit::GuardedChoice& choice : unit.guardedChoices) {
        const Vertex at = nodes_.at(choice.node).first + choice.at;
        // A choice that no way from the start reaches is passed over: no write could come before
        // it, so its variables would all seem unset.
        if (reached[at]) CheckChoice(unit, choice, at, *prefix, reached);
      }
    }
  }

 private:
  struct Place {
    const NodeAt* node;
    std::size_t index;
  };

  const Instruction& InstructionAt(Vertex vertex) const {
    return at_[vertex].node->node->Instructions[at_[vertex].index];
  }
  // Gives 0 for an instruction beyond the end of the line list.
  int LineOf(Vertex vertex) const {
    const auto& lines = at_[vertex].node->unit->sourceLines.at(at_[vertex].node->node->Name);
    return at_[vertex].index < lines.size() ? lines[at_[vertex].index] : 0;
  }
  const std::string& FileOf(Vertex vertex) const { return at_[vertex].node->unit->file; }
  const std::string& NodeOf(Vertex vertex) const { return at_[vertex].node->node->Name; }

  std::optional<Vertex> Start(const std::string& node) const {
    const auto found = nodes_.find(node);
    return found == nodes_.end() ? std::nullopt : std::optional(found->second.first);
  }

  // `popNetwork` ends a called node as Stop does. What follows the call is handled by ReachesEnd
  // and by calls_.
  bool IsEnd(Vertex vertex) const {
    const Instruction& instruction = InstructionAt(vertex);
    const auto word = CommandWord(instruction);
    return instruction.Opcode == OpCode::Stop || word == "exit" || word == "popNetwork";
  }

  // A call counts as what its node shows.
  bool Shows(Vertex vertex) const {
    // Reads what NoteCalls found, so it gives full answers only after that has run.
    const OpCode opcode = InstructionAt(vertex).Opcode;
    if (opcode == OpCode::RunLine || opcode == OpCode::ShowOptions) return true;
    const auto called = callOf_.find(vertex);
    return called != callOf_.end() && calledShows_.contains(called->second);
  }

  // The nodes that calls run, with those that they jump to, and whether any of them shows something.
  void NoteCalls() {
    for (Vertex vertex = 0; vertex < at_.size(); ++vertex) {
      // A call whose target is not among the units gets no entry, and is then an ordinary command
      // that the graph steps past.
      if (CommandWord(InstructionAt(vertex)) != "pushNetwork") continue;
      if (const auto target = CommandWord(InstructionAt(vertex), 1); target && nodes_.contains(*target)) {
        callOf_.emplace(vertex, *target);
      }
    }
    for (const auto& [call, target] : callOf_) {
      // Collects the target and what it reaches by jumps. Calls inside it are not followed,
      // because CheckTogether rejects nested calls before it gets here.
      std::set<std::string> region{target};
      std::vector<std::string> open{target};
      bool shows = false;
      while (!open.empty()) {
        const NodeAt& node = nodes_.at(open.back());
        open.pop_back();
        for (const Instruction& instruction : node.node->Instructions) {
          // One line or choice anywhere in the region is enough, on whichever branch it stands.
          shows |= instruction.Opcode == OpCode::RunLine || instruction.Opcode == OpCode::ShowOptions;
          if (instruction.Opcode != OpCode::RunNode || instruction.Operands.empty()) continue;
          const std::string& next = instruction.Operands[0].StringValue();
          // insert tells whether the name is new, so nodes that jump to each other are opened once
          // and the loop ends.
          if (nodes_.contains(next) && region.insert(next).second) open.push_back(next);
        }
      }
      if (shows) calledShows_.insert(target);
      calledRegion_.insert(region.begin(), region.end());
    }
  }

  // The steps from each vertex, with a call passed over; and, for data, also into the call and back.
  void Link() {
    steps_.resize(at_.size());
    calls_.resize(at_.size());
    for (const auto& [name, node] : nodes_) {
      std::vector<Vertex> options;  // The destinations of the choice being built.
      const auto label = [&](const std::string& text) -> std::optional<Vertex> {
        const auto found = node.node->Labels.find(text);
        return found == node.node->Labels.end() ? std::nullopt : std::optional(node.first + found->second);
      };
      const std::size_t count = node.node->Instructions.size();
      for (std::size_t i = 0; i < count; ++i) {
        const Vertex vertex = node.first + i;
        const Instruction& instruction = node.node->Instructions[i];
        std::vector<Vertex>& steps = steps_[vertex];
        const auto text = [&] { return instruction.Operands.empty() ? "" : instruction.Operands[0].StringValue(); };
        switch (instruction.Opcode) {
          case OpCode::JumpTo:
            if (const auto to = label(text())) steps.push_back(*to);
            break;
          // Both ways count, whatever the condition says: the graph does not evaluate it.
          case OpCode::JumpIfFalse:
            steps.push_back(vertex + 1);
            if (const auto to = label(text())) steps.push_back(*to);
            break;
          // Options are gathered in the order of the instructions, and the next Jump takes them
          // all. With options to L1 and L2, each AddOption steps to the instruction after it, and
          // the Jump steps to L1 and L2.
          case OpCode::AddOption:
            if (instruction.Operands.size() > 1) {
              if (const auto to = label(instruction.Operands[1].StringValue())) options.push_back(*to);
            }
            steps.push_back(vertex + 1);
            break;
          case OpCode::Jump:
            // Leaves `options` empty, so the next choice of this node starts afresh.
            steps = std::exchange(options, {});
            break;
          case OpCode::RunNode:
            if (const auto to = Start(text())) steps.push_back(*to);
            break;
          case OpCode::Stop:
            break;
          default:
            if (!IsEnd(vertex)) steps.push_back(vertex + 1);
        }
        // A node ends in Stop, so nothing steps past its last instruction.
        std::erase_if(steps,
                      [&](Vertex to) { return to == node.first + count && instruction.Opcode != OpCode::RunNode; });
        // Kept apart from steps_, because ReachesEnd, Trap and CheckCycles pass over a call, while
        // the search for variable writes goes into it.
        if (const auto called = callOf_.find(vertex); called != callOf_.end()) {
          calls_[vertex].push_back(nodes_.at(called->second).first);
          returns_.push_back(vertex + 1);
        }
      }
    }
    // Needs a loop of its own, since returns_ is complete only after all nodes are linked. An end
    // goes back to every call, not just to the one that ran it, so a way in by one call and out by
    // another counts as possible.
    for (Vertex vertex = 0; vertex < at_.size(); ++vertex) {
      if (IsEnd(vertex) && calledRegion_.contains(NodeOf(vertex))) calls_[vertex] = returns_;
    }
  }

  // Whether an end can be reached from each vertex. A call goes on once its node can end.
  std::vector<bool> ReachesEnd() const {
    // Entries only turn from false to true, so the passes come to an end. Loops need several of
    // them; a pass that changes nothing is the last.
    std::vector<bool> ends(at_.size(), false);
    for (bool changed = true; changed;) {
      changed = false;
      // Backwards, since the jumps within a node go forwards.
      for (Vertex vertex = at_.size(); vertex-- > 0;) {
        if (ends[vertex]) continue;
        const auto called = callOf_.find(vertex);
        // Where a called node cannot end, nothing after the call is reached. If A calls B and B
        // only jumps to itself, A has no end either, even with a Stop after the call.
        const bool returns = called == callOf_.end() || ends[nodes_.at(called->second).first];
        if (IsEnd(vertex) || (returns && std::ranges::any_of(steps_[vertex], [&](Vertex to) { return ends[to]; }))) {
          ends[vertex] = changed = true;
        }
      }
    }
    return ends;
  }

  // Of the nodes that reach no end, one that `node` leads to and that leads back from each node it leads to.
  std::string Trap(const std::string& node, const std::vector<bool>& ends) const {
    // Each move goes to a node with no way back, so no node comes up twice and the loop ends. If A
    // jumps to B, and B and C jump to each other, the search moves from A to B and stays there,
    // since C leads back to B.
    std::string at = node;
    for (bool moved = true; moved;) {
      moved = false;
      const Vertex from = nodes_.at(at).first;
      const std::vector<bool> reached = Reach({from}, /*through_calls=*/false);
      for (const auto& [name, other] : nodes_) {
        // A node that can end may still turn up here, behind a call that never returns. It is not
        // the trap, so it is skipped.
        if (name == at || ends[other.first] || !reached[other.first]) continue;
        if (!Reach({other.first}, /*through_calls=*/false)[from]) {
          at = name;
          moved = true;
          break;
        }
      }
    }
    return at;
  }

  // From `from`, or only from their next steps.
  std::vector<bool> Reach(const std::vector<Vertex>& from, bool through_calls, bool after = false) const {
    std::vector<bool> reached(at_.size(), false);
    std::vector<Vertex> open;
    const auto visit = [&](Vertex vertex) {
      // Marks a vertex as it is queued, so each one is opened at most once and loops end.
      if (!reached[vertex]) open.push_back(vertex);
      reached[vertex] = true;
    };
    for (const Vertex vertex : from) {
      if (after) {
        for (const Vertex to : steps_[vertex]) visit(to);
        for (const Vertex to : calls_[vertex]) visit(to);
      } else {
        visit(vertex);
      }
    }
    while (!open.empty()) {
      const Vertex vertex = open.back();
      open.pop_back();
      for (const Vertex to : steps_[vertex]) visit(to);
      if (through_calls) {
        for (const Vertex to : calls_[vertex]) visit(to);
      }
    }
    return reached;
  }

  [[noreturn]] void FailCycle(std::span<const std::pair<Vertex, std::size_t>> cycle) const {
    std::vector<std::string> names;
    for (const auto& [vertex, next] : cycle) {
      // Neighbouring vertices of one node give one name, so a cycle through A, A, B reads "A → B →
      // A".
      if (names.empty() || names.back() != NodeOf(vertex)) names.push_back(NodeOf(vertex));
    }
    names.push_back(names.front());
    // Points at a jump between nodes, as that is the line to change. A cycle without one stays
    // inside a single node and is reported at its first vertex.
    const auto jump = std::ranges::find_if(
        cycle, [&](const auto& entry) { return InstructionAt(entry.first).Opcode == OpCode::RunNode; });
    const Vertex at = jump == cycle.end() ? cycle.front().first : jump->first;
    throw CompileError(FileOf(at), LineOf(at),
                       fmt::format("the jumps {} go round without showing a line or offering a choice, so the game "
                                   "would freeze there: show a line on the way, or jump elsewhere",
                                   fmt::join(names, " → ")));
  }

  // The vertices that set `variable`, or might, as a shop's pick does.
  bool Writes(Vertex vertex, const std::string& variable) const {
    const Instruction& instruction = InstructionAt(vertex);
    if (instruction.Opcode == OpCode::StoreVariable && !instruction.Operands.empty()) {
      // Variable names are compared without regard to case, here and in CheckChoice.
      return EqualsIgnoreCase(instruction.Operands[0].StringValue(), variable);
    }
    const auto word = CommandWord(instruction);
    if (word == "itemShop") return true;
    // These two stay commands in the program, with the variable as their second word. Without that
    // word they match no variable.
    return (word == "default" || word == "objectName") &&
           EqualsIgnoreCase(CommandWord(instruction, 1).value_or(""), variable);
  }

  // The option's condition as it reads where none of `unset` can have been set; nothing when the build cannot tell.
  static std::optional<bool> Evaluate(std::span<const Instruction> code, const std::set<std::string>& unset) {
    // Built once, at the first call. It holds the standard library alone, so a condition that
    // calls any function outside it cannot be told.
    static const Tessel::Library operators = [] {
      Tessel::Library library;
      library.ImportLibrary(Tessel::StandardLibrary(library));
      return library;
    }();
    std::vector<Tessel::Value> stack;
    try {
      for (const Instruction& instruction : code) {
        switch (instruction.Opcode) {
          case OpCode::PushFloat:
            stack.emplace_back(instruction.Operands.at(0).FloatValue());
            break;
          case OpCode::PushString:
            stack.emplace_back(instruction.Operands.at(0).StringValue());
            break;
          case OpCode::PushBool:
            stack.emplace_back(instruction.Operands.at(0).BoolValue());
            break;
          case OpCode::PushNull:
            stack.emplace_back();
            break;
          case OpCode::PushVariable:
            // One variable that may be set makes the whole condition unknown, even in `$x and
            // false`: nothing is cut short.
            if (!unset.contains(ToLower(instruction.Operands.at(0).StringValue()))) return std::nullopt;
            stack.emplace_back(false);  // What an unset variable reads as.
            break;
          case OpCode::CallFunc: {
            const std::string& name = instruction.Operands.at(0).StringValue();
            if (!operators.FunctionExists(name) || stack.empty()) return std::nullopt;
            // The count lies on top, as EmitCall pushed it. For `$s01003_key and true` with the
            // key unset, the stack holds false, true, 2; the count is popped, And takes the other
            // two, and false remains.
            const auto count = static_cast<std::size_t>(stack.back().AsNumber());
            stack.pop_back();
            if (count > stack.size()) return std::nullopt;
            // Copied from the deepest up, so the arguments keep the order in which they were
            // written.
            const std::vector<Tessel::Value> arguments(stack.end() - static_cast<std::ptrdiff_t>(count), stack.end());
            stack.resize(stack.size() - count);
            stack.push_back(operators.GetFunction(name).Invoke(arguments));
            break;
          }
          default:
            return std::nullopt;
        }
      }
    } catch (const std::exception&) {
      // An operator that throws, for instance on a value of the wrong type, also counts as unknown
      // and does not stop the build.
      return std::nullopt;
    }
    return stack.size() == 1 ? std::optional(stack.back().AsBool()) : std::nullopt;
  }

  void CheckChoice(const Unit& unit, const Unit::GuardedChoice& choice, Vertex at, const std::string& prefix,
                   const std::vector<bool>& reached) const {
    // This episode's own variables that the conditions read, and where a line of the book's files sets each.
    std::map<std::string, std::vector<Vertex>> own;
    for (const auto& condition : choice.conditions) {
      for (const Instruction& instruction : condition) {
        if (instruction.Opcode != OpCode::PushVariable) continue;
        // In lower case, to match both the prefix, whose only letter is a small s, and the names
        // that Evaluate looks up.
        const std::string name = ToLower(instruction.Operands.at(0).StringValue());
        if (name.starts_with(prefix)) own.emplace(name, std::vector<Vertex>{});
      }
    }
    // Without a variable of this episode nothing can be shown to be unset, so the choice passes.
    if (own.empty()) return;
    for (Vertex vertex = 0; vertex < at_.size(); ++vertex) {
      for (auto& [name, writes] : own) {
        if (Writes(vertex, name)) writes.push_back(vertex);
      }
    }
    std::set<std::string> unset;
    std::optional<Vertex> set_later;
    for (const auto& [name, writes] : own) {
      if (writes.empty()) continue;  // Only another episode or the game can set it.
      std::vector<Vertex> on_the_way;
      // A write that cannot be reached from the start never runs, so it does not count as setting
      // the variable.
      std::ranges::copy_if(writes, std::back_inserter(on_the_way), [&](Vertex write) { return reached[write]; });
      // Starts after each write. If a write stands in the block of one of this choice's options
      // and the story comes back to the choice, the variable may be set by then and is not listed
      // as unset.
      if (!on_the_way.empty() && Reach(on_the_way, /*through_calls=*/true, /*after=*/true)[at]) continue;
      unset.insert(name);
      // Filled whenever `unset` is, since `writes` is not empty here, so the message can read it.
      if (!set_later) set_later = writes.front();
    }
    if (unset.empty()) return;
    for (const auto& condition : choice.conditions) {
      // An empty optional also differs from false, so one condition that is unknown or true lets
      // the choice pass. Only a sure false for every option goes on to the error.
      if (Evaluate(condition, unset) != false) return;
    }
    throw CompileError(
        unit.file, choice.line,
        fmt::format("no option of the choice '{}' can show, so the episode would end at it: each one's condition "
                    "is false here, since no way to the choice sets {} ({}:{} sets it, but no way leads from there "
                    "to the choice). Set it before the choice, or give one option no condition",
                    CommandWord(InstructionAt(at), 1).value_or(""), fmt::join(unset, ", "), FileOf(*set_later),
                    LineOf(*set_later)));
  }

  std::span<const Unit> units_;
  // at_ points into this map, so its entries must not be removed or replaced after the
  // constructor.
  std::map<std::string, NodeAt> nodes_;
  std::vector<Place> at_;
  std::vector<std::vector<Vertex>> steps_;  // On within a node, along jumps, and past calls.
  std::vector<std::vector<Vertex>> calls_;  // Into a call, and from the end of a called node back to every call.
  // The vertex after each call, for all calls of all units.
  std::vector<Vertex> returns_;
  std::map<Vertex, std::string> callOf_;
  // The first holds the nodes that calls name, the second also those that they reach by jumps.
  std::set<std::string> calledShows_, calledRegion_;
};

}  // namespace

// Needs at least one unit, because CheckChoices reads the first. Each check throws at its first
// fault, so their order decides which message the writer sees.
void CheckPaths(std::span<const Unit> units) {
  const Paths paths(units);
  paths.CheckCycles();
  paths.CheckEnds();
  paths.CheckChoices();
}

}  // namespace tidemates::script
