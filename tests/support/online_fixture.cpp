#include "support/online_fixture.h"

#include "app/outside_world.h"
#include "core/launch/runner_launch.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "integrations/consent/user_consent.h"
#include "online/backend/firebase_manager.h"
#include "server/backend.h"
#include "services/stand_in/stand_in.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

services::StandInDesk& Desk() { return services::Get<services::StandInDesk>(); }

// With the player id "p1", "users/$uid/save" becomes "users/p1/save".
std::string WithUser(std::string_view path) { return ReplaceAll(path, "$uid", FirebaseManager::PlayerId()); }

}  // namespace

OnlineTest::OnlineTest(Options options) : UnstartedAppTest(std::move(options)) {
  // Mounted in front of the other resources, so this empty scene is loaded in place of the game's
  // own.
  test::MountFiles({{"Scenes/1_Launch.xml", R"(<Scene index="0"/>)"}});
  SetOutcome("ads.consent", "accept");
}

void OnlineTest::Launch() {
  // A second call finds the core running and restarts it; only the first loads the scene.
  if (App::IsInitialized()) {
    RestartApp();
  } else {
    Scenes::LoadNow(Constants::SCENE_LAUNCH);
    StartApp();
  }
  game.Wait(1s);
  // On failure this leaves `Launch` only, not the test that called it, and the steps below are
  // skipped.
  ASSERT_TRUE(UserConsent::LegalTermsAccepted());
  RunnerLaunch::OnTransparencyChecked.Raise();
  game.Wait(3s);
}

std::string OnlineTest::Admin(const std::vector<std::string>& words) {
  return services::Get<EmbeddedBackend>().Open().Admin(words);
}

Json OnlineTest::Cloud(std::string_view path) { return ParseJson(Admin({"tree", "get", WithUser(path)})); }

void OnlineTest::SetCloud(std::string_view path, std::string_view json) {
  Admin({"tree", "set", WithUser(path), std::string(json)});
}

void OnlineTest::FailRequests(std::string text) {
  // The text is captured by copy, as the interceptor outlives this call. A request it passes over
  // gets `nullopt` and goes on its usual way. "POST:" alone would fail every POST.
  Http::SetInterceptor([text](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (text.empty() || !Contains(request.method + ":" + request.url, text)) return std::nullopt;
    return HttpResponse{.status = 503};
  });
}

void OnlineTest::SetOutcome(const std::string& decision, const std::string& outcome) {
  Desk().outcomes.Set(decision, outcome);
}

std::vector<Json> OnlineTest::Journalled(std::string_view event) {
  std::vector<Json> entries = Desk().journal.Read();
  // An entry without the event's name is dropped too, unless the name asked for is what `AsText`
  // makes of a missing member.
  std::erase_if(entries, [&](const Json& entry) { return AsText(Member(entry, "event")) != event; });
  return entries;
}

void OnlineTest::ClearJournal() { Desk().journal.Clear(); }

}  // namespace tidemates
