// The component that shows what a DialogueRunner plays.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "story/runtime/handlers.h"
#include "story/runtime/line_table.h"

namespace tidemates::Tessel {

// Takes the ID of the chosen option.
using SelectOption = std::function<void(int)>;

// A call that returns PauseExecution calls its completion later, to let the story go on.
class DialogueUIBehaviour : public Component {
 public:
  virtual void DialogueStarted() {}
  virtual HandlerExecutionType RunLine(const Line& line, const ILineLocalisationProvider& texts,
                                       Action on_complete) = 0;
  virtual void RunOptions(const OptionSet& options, const ILineLocalisationProvider& texts, SelectOption select) = 0;
  // Gets only the commands that have no registered handler.
  virtual HandlerExecutionType RunCommand(const Command& command, Action on_complete) = 0;
  virtual HandlerExecutionType NodeComplete(const std::string& /*next_node*/, Action /*on_complete*/) {
    return HandlerExecutionType::ContinueExecution;
  }
  virtual void DialogueComplete() {}
};

}  // namespace tidemates::Tessel
