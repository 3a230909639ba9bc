// What `App` tells of texts, versions, the playing episode, the device and the connection.
#include "core/app/app.h"
#include "core/app/app_settings.h"
#include "core/app/core_network.h"
#include "core/app/player_prefs_ex.h"
#include "core/language/language.h"
#include "core/network/internet_connection.h"
#include "core/network/internet_popup_manager.h"
#include "core/popups/popup_info.h"
#include "core/state/game.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "home/catalogue/library_data.h"
#include "online/backend/firebase_manager.h"
#include "services/connectivity/connectivity.h"

namespace tidemates {
namespace {

// The zeros double as "unknown", which GetEpisodeName prints as 00.
struct EpisodePlace {
  int book = 0;
  int volume = 0;
  int episode = 0;  // within the volume
};

// Null has two causes: the library component is not there yet, or the catalogue does not hold the
// current key.
const LibraryData::Book* CurrentBook() {
  const Ref<LibraryData> library = App::Library();
  return library ? library->GetBook(App::Book()) : nullptr;
}

// Whatever the catalogue does not know stays 0.
EpisodePlace PlayingEpisodePlace() {
  const LibraryData::Book* book = CurrentBook();
  if (book == nullptr) return {};
  // Reached only with a known book. The game component must exist by now, since it is used without
  // a test.
  const int playing = App::Game()->PlayingEpisode();
  const LibraryData::BookEpisode* episode = book->GetEpisodeInfo(playing);
  if (episode == nullptr) {
    // A finished book's next episode is the one after its last, which no volume lists.
    const bool finished = playing > 1 && book->GetEpisodeInfo(playing - 1) != nullptr;
    // With 20 episodes and 21 playing, episode 21 is not found but 20 is, so the book is finished
    // and nothing is logged. The test for playing > 1 keeps the lookup from asking for episode 0.
    if (!finished) Log::Warning("Unable to get Episode Name...");
    return {.book = book->GetID()};
  }
  // volumeEpisodeID counts from 0 and the shown episode from 1, so an ID of 2 becomes episode 3.
  return {.book = book->GetID(), .volume = episode->volume->ID, .episode = episode->volumeEpisodeID + 1};
}

}  // namespace

int App::BookIntId() {
  const LibraryData::Book* book = CurrentBook();
  // An unknown book is -1 here, but 0 in the place that GetEpisodeName formats.
  return book != nullptr ? book->GetID() : -1;
}

std::string App::GetEpisodeName() {
  const EpisodePlace place = PlayingEpisodePlace();
  // Book 4, volume 2, episode 3 give "S04_V02_E03". A finished book keeps its number and reads
  // "S04_V00_E00".
  return Format("S{0:00}_V{1:00}_E{2:00}", place.book, place.volume, place.episode);
}

std::pair<int, int> App::GetEpisodeNameInt() {
  const EpisodePlace place = PlayingEpisodePlace();
  return place.book < 0 ? std::pair(-1, -1) : std::pair(place.book, place.episode);
}

std::string App::T(std::string_view key) {
  const Ref<Language> language = GetLanguage();
  return language ? language->T(key) : "**" + std::string(key);
}

bool App::HasTextKey(std::string_view key) {
  const Ref<Language> language = GetLanguage();
  // Before the language component exists this is false, just as for a key that is not in the
  // table.
  return language && language->HasTextKey(key);
}

void App::TODO(std::string_view note) { Log::Warning("<b><color=orange>TODO</color></b> {}", note); }

float App::getTime() { return static_cast<float>(Time::SinceSceneLoad().count()); }
float App::getServerTime() { return getTime(); }

std::string App::Version() { return AppSettings::Get().version; }
std::string App::Identifier() { return AppSettings::Get().identifier; }

std::string App::getVersionString(bool new_line) {
  std::string text = fmt::format("v{} ab {}", Version(), Constants::ASSETSBUNDLES_ROOT);
  // The build label is optional: without the resource the text ends after the bundle number. With
  // a label of 57 it reads "v1.0.0 ab 912 b 57", or has a line break in place of the space before
  // "b".
  if (const auto build = LoadBuiltInText("app_build")) text += (new_line ? "\nb " : " b ") + *build;
  return text;
}

std::string App::getVersionFullString(bool new_line) {
  // Trimming drops a line break at the end of the build label, so the environment follows on the
  // same line. The break that new_line asks for lies inside the text and stays.
  return Trim(getVersionString(new_line)) + ' ' + FirebaseManager::GetDatabaseEnv();
}

bool App::TransparencyAccepted() {
  // On other platforms the first test settles it and the stored preference is not read.
  return tidemates::Game::Platform != tidemates::Game::SupportedPlatforms::iOS ||
         PlayerPrefsEx::IsSet(Constants::PREFS_TRANSPARENCY_ACCEPTED);
}

void App::ForceIncludeAndroidPermission() { Platform::Current().Vibrate(); }

AspectRatio App::getAspectRatio() {
  const glm::ivec2 size = Platform::Current().ScreenSize();
  return ClassifyAspectRatio(size.x, size.y);
}

AspectRatio App::ClassifyAspectRatio(int width, int height) {
  // The cast makes this a floating-point division, so a height of 0 does not trap: it gives
  // infinity or NaN, which fails each test below and ends as None.
  const double ratio = static_cast<double>(width) / height;
  // The limits rise from test to test, so their order matters. A 1080 by 2400 screen gives 0.45
  // and stops here.
  if (ratio <= 0.5) return AspectRatio::SuperWide_12;
  // 1080 by 1920 is exactly 0.5625, so the comparison must include the limit.
  if (ratio <= 0.5625) return AspectRatio::fullHD_916;
  if (ratio <= 0.625) return AspectRatio::SuperWide_12;
  if (ratio <= 0.7594936708860759) return AspectRatio::iPad_34;
  // Landscape sizes end here: 1920 by 1080 gives about 1.78.
  return AspectRatio::None;
}

void App::ShowLoading(bool show) {
  if (show) {
    Network()->ShowLoader();
  } else {
    // The delay is a plain wait, not the end of the animation. Change speed and delay together, or
    // the overlay may vanish early or linger.
    Network()->CloseLoader(1, 0.11s);
  }
}

void App::HideLoadingFast() { Network()->CloseLoader(2, 0.04s); }

bool App::IsLoading() { return Network() && Network()->LoaderShown(); }

// Asks the connectivity service directly, while WaitForInternet asks the InternetConnection
// component, so the two can differ for a while.
bool App::HasInternet() { return services::Get<services::Connectivity>().IsReachable(); }

Routine App::WaitForInternet() {
  // The component is fetched anew at each check, so one added later is noticed. There is no time
  // limit: offline, the routine goes on waiting.
  co_await WaitUntil([] { return Internet() && Internet()->IsInitialized() && Internet()->IsOnline(); });
}

// Drawn as the bad-connection popup is, with its signal meter unlit.
void App::PromptForInternet() {
  PopupInfo::ShowLiteralIn("PopupOffline", InternetPopupManager::kTitle, InternetPopupManager::kBody);
}

}  // namespace tidemates
