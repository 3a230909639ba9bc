/*
 * Turns choice messages from the broker into "selectChoice" events. The subscriber registers when
 * built and unregisters when destroyed. `Send_SelectChoice` posts the same event without a
 * message, and both paths share one builder so that their keys agree.
 */
#include "integrations/analytics/gameplay_analytics.h"

#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

namespace Comms = Kestrelle::Comms;

// An empty variant is sent as "base".
Json ChoiceParameters(const Comms::MSG_AnalyticsSelectChoice& choice) {
  return {{"title", choice.Title},
          {"group", choice.Group},
          {"optionGroup", choice.OptionGroup},
          {"choice", choice.Choice},
          {"shownChoices", choice.ShownChoices},
          {"variant", choice.Variant.empty() ? "base" : choice.Variant},
          {"gems", choice.GemCost}};
}

}  // namespace

namespace KestrelleAnalytics {

GameplayAnalytics::GameplayAnalytics() {
  Comms::MessageBroker::RegisterSubscriber(Comms::MSGLibrary::SELECT_CHOICE, this);
}

GameplayAnalytics::~GameplayAnalytics() {
  Comms::MessageBroker::UnregisterSubscriber(Comms::MSGLibrary::SELECT_CHOICE, this);
}

// Returns true for messages it ignores as well; both the class and the type must match before an
// event is sent.
bool GameplayAnalytics::Receive(const Comms::Message& message) {
  const auto* choice = dynamic_cast<const Comms::MSG_AnalyticsSelectChoice*>(&message);
  if (choice != nullptr && message.MessageType() == Comms::MSGLibrary::SELECT_CHOICE) {
    Analytics::ProcessEvent("selectChoice", ChoiceParameters(*choice));
  }
  return true;
}

}  // namespace KestrelleAnalytics

void Analytics::Send_SelectChoice(std::string_view title, int group, std::string_view option_group, int choice,
                                  std::string_view variant, int gem_cost) {
  // This path has no list of shown choices, so the empty text only fills the field and its key is
  // erased before sending.
  Json parameters = ChoiceParameters({Comms::MSGLibrary::SELECT_CHOICE, std::string(title), group,
                                      std::string(option_group), choice, "", std::string(variant), gem_cost});
  parameters.erase("shownChoices");
  ProcessEvent("selectChoice", std::move(parameters));
}

}  // namespace tidemates
