// Broadcasts that tell the inbox views and the badges that the inbox may have changed.
//
//   Messenger::On(MessengerMessageType::InboxRefreshed).Subscribe(this, &BadgeManager::Recount);
#pragma once

#include <map>

#include "engine/base/event.h"

namespace tidemates {

enum class MessengerMessageType { InboxRefreshed = 0 };

namespace Messenger {

inline Event<bool>& On(MessengerMessageType type) {
  static std::map<MessengerMessageType, Event<bool>> events;
  return events[type];
}

inline void Broadcast(MessengerMessageType type, bool value) { On(type).Raise(value); }

}  // namespace Messenger
}  // namespace tidemates
