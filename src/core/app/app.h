// The service locator: the long-lived components of the core object, the current book and runner, texts and local
// files.
//
//   App::Game()->GemsAdd(5, "tag");        // include the component's own header to call it
//   App::signals.Raise(HomeTabChanged{"store"});
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/constants.h"
#include "engine/base/files.h"
#include "engine/base/signal_bus.h"
#include "engine/scene/component.h"

namespace tidemates {

class AdsManager;
class CoreNetwork;
class CoreShader;
class DailyPrizes;
class FacebookManager;
class FirebaseManager;
class Game;
class GPGSManager;
class IAP;
class Inbox;
class InternetConnection;
class InternetPopupManager;
class Language;
class LibraryData;
class NarrativeVars;
class OneSignalManager;
class Quest;
class Runner;
class ShopConfig;
class SignInAppleManager;
class Sprite;
class Tidemates;
class XsollaManager;

enum class AspectRatio { None = 0, iPad_34 = 1, fullHD_916 = 2, Amazon_58 = 3, SuperWide_12 = 4 };
ENUM_NAMES(AspectRatio, None, iPad_34, fullHD_916, Amazon_58, SuperWide_12)

// Utf8 is written with a byte-order mark. Ascii has none, and '?' for any other character.
enum class TextEncoding { Utf8, Ascii };

// Folder names below a root, outermost first: `{"Events", "raffle"}`.
using Subfolders = std::vector<std::string>;

namespace App {

// The signal records are in core/app/signals.h.
inline SignalBus signals;

// Start-up.

// Builds the core object unless it exists.
void Startup();
bool IsInitialized();
// Forgets the core object and the runner; the book, the debug mode and the signal listeners stay.
void CleanInstance();
// Saves and quits.
void ExitGame();
// Offers the exit dialog when the back key went down this frame and no popup shows.
void CheckQueryExit();

bool IsDebugMode();
void SetDebugMode(bool enabled);

bool LoadLanguage();
// Makes the profile's last book the current one.
void LoadProgress();
// Creates the audio controller, once.
void LoadAudio();

// The runner of the current scene. Setting one runs `Startup` first.
void SetRunner(const Ref<Runner>& runner);
Ref<Runner> GetRunner();
// Empty unless the active runner is a `T`.
template <class T>
Ref<T> TryGetRunner() {
  return GetRunner().As<T>();
}

// The components of the core object. Each is empty until start-up has added it.

Ref<tidemates::Game> Game();
Ref<tidemates::DailyPrizes> DailyPrizes();
Ref<tidemates::ShopConfig> ShopConfig();
Ref<tidemates::IAP> IAP();
Ref<LibraryData> Library();
Ref<NarrativeVars> GetNarrativeVars();
Ref<Quest> GetQuests();
Ref<Inbox> GetInbox();
Ref<Tidemates> GetTidemates();
Ref<Language> GetLanguage();
Ref<CoreShader> GetShaders();
Ref<CoreNetwork> Network();
Ref<InternetConnection> Internet();
Ref<InternetPopupManager> InternetPopup();
Ref<AdsManager> Ads();
Ref<FirebaseManager> Firebase();
Ref<FacebookManager> Facebook();
Ref<GPGSManager> GPGS();
Ref<SignInAppleManager> SignInApple();
Ref<OneSignalManager> OneSignal();
Ref<XsollaManager> Xsolla();

// Books and episodes.

// The key of the current book. Setting it also records it as the profile's last book.
std::string Book();
void SetBook(std::string book);
// The current book's number; -1 when the catalogue does not hold it.
int BookIntId();
// The playing episode of the current book, as "S04_V02_E03".
std::string GetEpisodeName();
// The book number and the episode within its volume; (-1, -1) when the name does not read.
std::pair<int, int> GetEpisodeNameInt();
// The volume of a book-wide episode number, and its place there, when a volume counts 20 episodes.
constexpr int GetDayFromGameLevel(int level) { return (level - 1) / Constants::MAX_LEVELS_BY_DAY + 1; }
constexpr int GetDayLevelFromGameLevel(int level) { return (level - 1) % Constants::MAX_LEVELS_BY_DAY + 1; }

// Texts, time and versions.

// A key that the table lacks comes back behind "*", and any key behind "**" before start-up.
std::string T(std::string_view key);
bool HasTextKey(std::string_view key);
void TODO(std::string_view note);

// Both are the seconds since the current scene was loaded.
float getTime();
float getServerTime();

// "1.0.0".
std::string Version();
// The name by which the store knows the application.
std::string Identifier();
// "v1.0.0 ab 912", and the build label when there is one.
std::string getVersionString(bool new_line);
// The same, followed by the database environment.
std::string getVersionFullString(bool new_line);

template <class Record>
std::string ToJson(const Record& record) {
  return DumpJson(tidemates::ToJson(record), 2);
}

// The device.

constexpr bool IsEditor() { return false; }
bool TransparencyAccepted();
// Vibrates once.
void ForceIncludeAndroidPermission();
AspectRatio getAspectRatio();
AspectRatio ClassifyAspectRatio(int width, int height);

// Files under the persistent data folder. Nothing here throws, and a name that would leave its root fails as any file
// failure does: the functions that give a path then give an empty one.

Path PersistentDataPath();
Path TemporaryCachePath();
Path ExpandPath(const Path& root, std::string_view filename, const Subfolders& subfolders = {});
Path GetPersistentPath(std::string_view filename, const Subfolders& subfolders = {});
// The folder of a book's cast photos, ending in "/".
Path PlayerScreenshotsPath(std::string_view book);
// Makes no pictures; runs `on_complete` at once.
void CreateScreenshots(std::string_view book, bool force_screenshots, const Action& on_complete);

std::optional<std::string> LoadText(std::string_view filename, const Subfolders& subfolders = {},
                                    TextEncoding encoding = TextEncoding::Utf8);
// Replaces the file whole or not at all.
bool SaveText(std::string_view filename, const Subfolders& subfolders, std::string_view content,
              TextEncoding encoding = TextEncoding::Utf8);
// True only when a file was deleted.
bool DeleteFile(std::string_view filename, const Subfolders& subfolders = {});
void CreateSubfolders(const Subfolders& subfolders);

// Built-in resources. For what a download may replace, use `ResourcesEx`.

// The logical path: the subfolders and the file name without its extension.
std::string GetResourcesPath(std::string_view filename, const Subfolders& subfolders = {});
// By logical path; none when it is missing.
std::optional<std::string> LoadBuiltInText(std::string_view path);
// The local file when it has any text, else the built-in resource.
std::optional<std::string> LoadTextBundled(std::string_view filename, const Subfolders& subfolders = {},
                                           TextEncoding encoding = TextEncoding::Utf8,
                                           bool force_from_resources = false);
Sprite LoadSprite(std::string_view filename, const Subfolders& subfolders = {});
Ref<SceneObject> LoadTemplate(std::string_view filename, const Subfolders& subfolders = {});

// The blocking loading overlay, and the connection.

void ShowLoading(bool show);
void HideLoadingFast();
bool IsLoading();

bool HasInternet();
// Ends once the connectivity monitor is initialised and online.
Routine WaitForInternet();
void PromptForInternet();

// Defined with their features.

// Schedules the reminders when the game goes to the background and cancels them when it returns.
void UpdateLocalNotifications(bool paused);
// Grants a bought product; false when no catalogue entry matches.
bool OnBuyIAP(const std::string& id, const std::string& currency);
void ShareApp();

}  // namespace App
}  // namespace tidemates
