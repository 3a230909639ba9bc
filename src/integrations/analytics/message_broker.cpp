/*
 * Keeps an ordered list of subscribers for each lower-cased message type and offers a sent message
 * to them in order of registration until one claims it. Registering, unregistering and sending
 * reach the same table through one lookup, so a type not seen before simply starts with an empty
 * list.
 */
#include "integrations/analytics/message_broker.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tidemates::Kestrelle::Comms {
namespace {

std::vector<Ref<ISubscriber>>& Subscribers(std::string_view type) {
  // Allocated once and never freed, so a subscriber that unregisters while static objects are
  // being destroyed still finds the table.
  static auto& subscribers = *new std::map<std::string, std::vector<Ref<ISubscriber>>>;
  return subscribers[ToLower(type)];
}

}  // namespace

MSG_AnalyticsSelectChoice::MSG_AnalyticsSelectChoice(std::string_view type, std::string title, int group,
                                                     std::string option_group, int choice, std::string shown_choices,
                                                     std::string variant, int gem_cost)
    : Message(type),
      Title(std::move(title)),
      Group(group),
      OptionGroup(std::move(option_group)),
      Choice(choice),
      ShownChoices(std::move(shown_choices)),
      Variant(std::move(variant)),
      GemCost(gem_cost) {}

void MessageBroker::RegisterSubscriber(std::string_view type, const Ref<ISubscriber>& subscriber) {
  Subscribers(type).push_back(subscriber);
}

void MessageBroker::UnregisterSubscriber(std::string_view type, const Ref<ISubscriber>& subscriber) {
  auto& subscribers = Subscribers(type);
  const auto first = std::ranges::find(subscribers, subscriber);
  if (first != subscribers.end()) subscribers.erase(first);
}

void MessageBroker::SendMessage(const Message& message) {
  // Walks a copy, because a Receive that registers or unregisters would otherwise invalidate the
  // loop's iterators.
  for (const Ref<ISubscriber>& subscriber : std::vector(Subscribers(message.MessageType()))) {
    if (subscriber && subscriber->Receive(message)) return;
  }
}

}  // namespace tidemates::Kestrelle::Comms
