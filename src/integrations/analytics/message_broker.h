// A small bus of typed messages, through which the story player reports a choice without knowing who listens.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/base/strings.h"

namespace tidemates::Kestrelle::Comms {

namespace MSGLibrary {
inline constexpr char SELECT_CHOICE[] = "select_choice";
}

class Message {
 public:
  explicit Message(std::string_view type) : messageType_(ToLower(type)) {}
  virtual ~Message() = default;

  const std::string& MessageType() const { return messageType_; }

 private:
  std::string messageType_;
};

struct MSG_AnalyticsSelectChoice : Message {
  MSG_AnalyticsSelectChoice(std::string_view type, std::string title, int group, std::string option_group, int choice,
                            std::string shown_choices, std::string variant, int gem_cost);

  // The story node in which the choice was made.
  const std::string Title;
  const int Group;
  const std::string OptionGroup;
  const int Choice;
  const std::string ShownChoices;
  // Of the story program's A/B test.
  const std::string Variant;
  const int GemCost;
};

class ISubscriber : public Tracked {
 public:
  // True keeps the message from later subscribers.
  virtual bool Receive(const Message& message) = 0;
};

// Types ignore case. A subscriber that is destroyed is no longer called.
namespace MessageBroker {

void RegisterSubscriber(std::string_view type, const Ref<ISubscriber>& subscriber);
// Takes back one registration.
void UnregisterSubscriber(std::string_view type, const Ref<ISubscriber>& subscriber);
// What a subscriber throws reaches the sender.
void SendMessage(const Message& message);

}  // namespace MessageBroker
}  // namespace tidemates::Kestrelle::Comms
