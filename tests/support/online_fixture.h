// The fixture of a test that needs the backend, the ads or another outside service. Prepare outcomes, parameters and
// preferences, then call `Launch`: it starts the real core in an empty launch scene and passes the consent.
#pragma once

#include <string>
#include <vector>

#include "support/app_fixture.h"

namespace tidemates {

class OnlineTest : public UnstartedAppTest {
 protected:
  explicit OnlineTest(Options options = {});

  // Returns once the backend has had time to sign in, check the cloud save and apply the remote records. Called again,
  // it is the next launch on the same device.
  void Launch();

  // An operator's command to the embedded backend, such as `Admin({"parameter", "set", "config", "{}"})`.
  static std::string Admin(const std::vector<std::string>& words);
  // "$uid" in a path is the signed-in player.
  static Json Cloud(std::string_view path);
  static void SetCloud(std::string_view path, std::string_view json);
  // Answers 503 to the requests whose "METHOD:address" holds the text; an empty one ends that.
  static void FailRequests(std::string text);

  static void SetOutcome(const std::string& decision, const std::string& outcome);
  // The journal's entries of that event, such as "ads.load", oldest first.
  static std::vector<Json> Journalled(std::string_view event);
  static void ClearJournal();
};

}  // namespace tidemates
