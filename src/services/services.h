// How the game reaches the outside world: `services::Get<services::Ads>().Load(...)`.
//
// Every service answers on the main thread, on a later frame and never inside the call, and always answers.
// src/app chooses what stands behind each interface; a test may install its own.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/base/ref.h"

namespace tidemates::services {

// The base of every service's interface.
class Service : public Tracked {};

template <class Interface>
inline std::shared_ptr<Interface> installed;

// Replaces what was installed before.
template <class Interface>
void Install(std::shared_ptr<Interface> service) {
  installed<Interface> = std::move(service);
}

template <class Interface>
bool Has() {
  return installed<Interface> != nullptr;
}

// Throws when nothing is installed.
template <class Interface>
Interface& Get() {
  if (!Has<Interface>()) throw std::logic_error(std::string("no service is installed for ") + typeid(Interface).name());
  return *installed<Interface>;
}

}  // namespace tidemates::services
