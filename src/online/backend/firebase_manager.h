// The backend client, reached as `App::Firebase()`.
#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: never connects.
class FirebaseManager : public Component {
 public:
  static inline Event<> OnInitialized;

  void Init() { OnInitialized.Raise(); }

  static bool IsRunning() { return false; }
  static bool IsRunningandConnected() { return false; }
  // Empty while nobody is signed in.
  static std::string PlayerId() { return {}; }
  // The remote A/B test id; empty while the backend is not running.
  static std::string TestAB() { return {}; }
  static void SignOutDeveloper() {}
  // Returns at once; the inbox fills in later.
  static void FetchInbox() {}

  // Updates each path below the user's node. False when the request could not be issued.
  static bool SaveCloud(const std::map<std::string, std::string>& /*data*/) { return false; }
  // The user's "status" node, null when there is none. Throws when it cannot be read.
  static Task<Json> FetchUserStatus() { co_return Json(); }
};

}  // namespace tidemates
