// What a running story hands to its owner.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tidemates::Tessel {

// The machine knows only a line's id; a LineTable has its text.
struct Line {
  std::string ID;
  std::vector<std::string> Substitutions = {};
};

struct OptionSet {
  struct Option {
    Tessel::Line Line;
    int ID = 0;  // Its index in the set.
    std::string DestinationNode;
  };
  std::vector<Option> Options;
};

struct Command {
  std::string Text;
};

enum class HandlerExecutionType { PauseExecution, ContinueExecution };

// All run inside Continue(). The first four are required.
struct Handlers {
  std::function<HandlerExecutionType(const Line&)> lineHandler;
  std::function<void(const OptionSet&)> optionsHandler;
  std::function<HandlerExecutionType(const Command&)> commandHandler;
  // Its result counts only when the story moves on to another node.
  std::function<HandlerExecutionType(const std::string& node_name)> nodeCompleteHandler;
  std::function<void(const std::string& node_name)> nodeStartHandler;
  std::function<void()> dialogueCompleteHandler;
};

}  // namespace tidemates::Tessel
