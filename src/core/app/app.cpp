/*
 * Holds the game's shared services and brings them up in a fixed order. Startup creates the core
 * object, adds the state components, starts the managers, then loads the language and the last
 * book. The rest of the game reaches these services through the App getters, which return the
 * references kept here. SetRunner calls Startup itself, so registering a runner is enough to bring
 * the game up. CleanInstance drops the references, after which the next Startup builds everything
 * again.
 */
#include "core/app/app.h"

#include "characters/cast/tidemates.h"
#include "core/app/core_main.h"
#include "core/app/core_network.h"
#include "core/app/core_shader.h"
#include "core/app/runner.h"
#include "core/language/language.h"
#include "core/network/internet_connection.h"
#include "core/network/internet_popup_manager.h"
#include "core/popups/popup_exit_game.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/ads/ads_manager.h"
#include "economy/daily/daily_prizes.h"
#include "economy/items/early_grants.h"
#include "economy/quests/quest.h"
#include "economy/store/iap.h"
#include "economy/store/shop_config.h"
#include "economy/store/xsolla_manager.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/templates.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"
#include "integrations/push/one_signal_manager.h"
#include "integrations/social/facebook_manager.h"
#include "integrations/social/gpgs_manager.h"
#include "integrations/social/sign_in_apple_manager.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox.h"
#include "story/variables/narrative_vars.h"

namespace tidemates {
namespace {

constexpr char kLanguageTable[] = "QOVA2-InGame - EN";

// All that `CleanInstance` forgets.
struct Instance {
  bool isInitialized = false;
  bool audioLoaded = false;
  // Set by SetRunner rather than by Startup, so it can be empty while the game is initialized.
  Ref<Runner> activeRunner;
  Ref<CoreMain> main;
  Ref<CoreNetwork> net;
  Ref<Game> game;
  Ref<DailyPrizes> dailyPrizes;
  Ref<NarrativeVars> narrativeVars;
  Ref<Language> language;
  Ref<Tidemates> tidemates;
  Ref<ShopConfig> shopConfig;
  Ref<IAP> iap;
  Ref<Quest> quests;
  Ref<Inbox> inbox;
  Ref<LibraryData> library;
  Ref<FirebaseManager> firebase;
  Ref<FacebookManager> facebook;
  Ref<AdsManager> ads;
  Ref<GPGSManager> gpgs;
  Ref<SignInAppleManager> signinApple;
  Ref<CoreShader> shaders;
  Ref<OneSignalManager> oneSignal;
  Ref<XsollaManager> xsolla;
};

Instance app;
// This and the next three variables stand outside Instance, so CleanInstance leaves them alone.
// Startup assigns both references anew, turns debug mode off and sets the book through
// LoadProgress.
Ref<InternetConnection> internet;
Ref<InternetPopupManager> internet_popup;
std::string current_book = Constants::SEASON_DEFAULT;
bool debug_mode_enabled = false;

void AddStateComponents(SceneObject& core) {
  app.game = core.AddComponent<Game>();
  app.narrativeVars = core.AddComponent<NarrativeVars>();
  app.dailyPrizes = core.AddComponent<DailyPrizes>();
  app.library = core.AddComponent<LibraryData>();
  app.language = core.AddComponent<Language>();
  app.tidemates = core.AddComponent<Tidemates>();
  app.shopConfig = core.AddComponent<ShopConfig>();
  app.quests = core.AddComponent<Quest>();
  app.inbox = core.AddComponent<Inbox>();
  // Comes last, when the game state, shop configuration, quests and inbox can already be reached
  // through App.
  EarlyGrants::ApplyKept();
}

// One manager that fails does not keep the game from starting.
template <class Manager>
void InitManager(const SceneObject& core, Ref<Manager>& manager) {
  // Stored before Init and outside the guard, so the getter still returns the manager when its
  // start-up fails.
  manager = core.GetComponentInChildren<Manager>();
  Guarded("a manager's start-up", [&] { manager->Init(); });
}

void InitManagers(SceneObject& core) {
  InitManager(core, app.ads);
  InitManager(core, app.facebook);
  InitManager(core, app.firebase);
  InitManager(core, app.oneSignal);
  InitManager(core, app.xsolla);
  // InitManager only looks a component up and does not add one, so this has to be added first.
  core.AddComponent<IAP>();
  InitManager(core, app.iap);
  Guarded("the analytics start-up", [] { Analytics::Init(); });
  InitManager(core, app.gpgs);
  InitManager(core, app.shaders);
  // Only looked up; unlike the managers above, it gets no Init call here.
  app.signinApple = core.GetComponentInChildren<SignInAppleManager>();
}

}  // namespace

void App::Startup() {
  // Without a main component the flag is out of date, and clearing it forces a full start.
  // Otherwise repeated calls return at once, which lets SetRunner call this each time.
  if (!app.main) app.isInitialized = false;
  if (app.isInitialized) return;
  debug_mode_enabled = false;

  const Ref<SceneObject> core = InstantiateTemplate("Core/CoreInstance");
  core->SetName("CoreInstance");
  app.main = core->GetComponent<CoreMain>();
  app.net = core->GetComponent<CoreNetwork>();
  internet = core->GetOrAddComponent<InternetConnection>();
  internet_popup = core->GetOrAddComponent<InternetPopupManager>();
  // Must precede the managers and the loading below: LoadLanguage needs app.language, and
  // LoadProgress dereferences app.game without a test.
  AddStateComponents(*core);
  InitManagers(*core);

  NetworkTime::Reset();
  Log::Info("###core Startup");
  LoadLanguage();
  LoadProgress();
  // Set last, so IsInitialized stays false until the language and the book have been loaded.
  app.isInitialized = true;
}

bool App::IsInitialized() { return app.isInitialized; }

// Resets audioLoaded as well, so the next LoadAudio instantiates the controller again.
void App::CleanInstance() { app = {}; }

void App::ExitGame() {
  UpdateLocalNotifications(true);
  // Saved before the quit request; the test allows quitting before Startup has created the game
  // state.
  if (app.game) app.game->Save();
  Platform::Current().RequestQuit();
}

void App::CheckQueryExit() {
  const Ref<PopupManager> popups = PopupManager::Instance();
  // While a popup is showing, or before there is a popup manager, the back key does nothing here.
  if (Input::KeyPressed(Key::Back) && popups && !popups->IsShowingPopups()) PopupExitGame::Show("");
}

bool App::IsDebugMode() { return debug_mode_enabled; }
void App::SetDebugMode(bool enabled) { debug_mode_enabled = enabled; }

// False both when the language component does not exist yet and when the table fails to load.
bool App::LoadLanguage() { return app.language && app.language->LoadCSV(kLanguageTable); }

void App::LoadProgress() {
  const std::string last_book = app.game->User().CurrentBook();
  // An empty saved book, as for a player without one, selects the default season. SetBook may
  // write this choice back to the user's record.
  SetBook(last_book.empty() ? Constants::SEASON_DEFAULT : last_book);
}

void App::LoadAudio() {
  if (app.audioLoaded) return;
  InstantiateTemplate("AudioController");
  app.audioLoaded = true;
}

void App::SetRunner(const Ref<Runner>& runner) {
  // Runs first so that the services exist by the time others can see the runner.
  Startup();
  app.activeRunner = runner;
}

// Can be empty, so callers such as ClosetShop::Purchase test it before use.
Ref<Runner> App::GetRunner() { return app.activeRunner; }

// This and most getters below are empty before Startup and after CleanInstance; Internet and
// InternetPopup keep their last value through a clean.
Ref<Game> App::Game() { return app.game; }
Ref<DailyPrizes> App::DailyPrizes() { return app.dailyPrizes; }
Ref<ShopConfig> App::ShopConfig() { return app.shopConfig; }
Ref<IAP> App::IAP() { return app.iap; }
Ref<LibraryData> App::Library() { return app.library; }
Ref<NarrativeVars> App::GetNarrativeVars() { return app.narrativeVars; }
Ref<Quest> App::GetQuests() { return app.quests; }
Ref<Inbox> App::GetInbox() { return app.inbox; }
Ref<Tidemates> App::GetTidemates() { return app.tidemates; }
Ref<Language> App::GetLanguage() { return app.language; }
Ref<CoreShader> App::GetShaders() { return app.shaders; }
Ref<CoreNetwork> App::Network() { return app.net; }
Ref<InternetConnection> App::Internet() { return internet; }
Ref<InternetPopupManager> App::InternetPopup() { return internet_popup; }
Ref<AdsManager> App::Ads() { return app.ads; }
Ref<FirebaseManager> App::Firebase() { return app.firebase; }
Ref<FacebookManager> App::Facebook() { return app.facebook; }
Ref<GPGSManager> App::GPGS() { return app.gpgs; }
Ref<SignInAppleManager> App::SignInApple() { return app.signinApple; }
Ref<OneSignalManager> App::OneSignal() { return app.oneSignal; }
Ref<XsollaManager> App::Xsolla() { return app.xsolla; }

std::string App::Book() { return current_book; }

void App::SetBook(std::string book) {
  current_book = std::move(book);
  // The book is remembered in the player's record only in the default flow and once the game state
  // exists; otherwise it changes in memory alone. The qualification is needed because inside App
  // the plain name Game means the getter.
  if (tidemates::Game::DefaultFlow && app.game) app.game->User().SetCurrentBook(current_book);
  if (Constants::VERBOSE()) Log::Info(">> Set Book <color=white>{}</color>", current_book);
}

}  // namespace tidemates
