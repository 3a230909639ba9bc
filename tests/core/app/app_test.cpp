/*
 * Exercises the App facade: building and rebuilding its core object, text files, the loading
 * overlay, the exit dialog, shaders, saving and small device queries. Most tests begin with a
 * started app and drive it by sending platform events and letting game time pass, since much of
 * the work happens in later frames. The first starts the app itself, to see the state before and
 * after.
 */
#include "core/app/core_network.h"
#include "core/app/core_shader.h"
#include "core/app/runner.h"
#include "core/popups/popup_manager.h"
#include "core/state/player_file.h"
#include "engine/ui/image.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

TEST_F(UnstartedAppTest, BuildsTheCoreObjectOnceAndAgainWhenItIsGone) {
  // Before the start there are no texts, so the key comes back marked with asterisks.
  EXPECT_EQ(App::T("dayPlural"), "**dayPlural");
  StartApp();
  const Ref<Game> first = App::Game();
  EXPECT_TRUE(App::IsInitialized());
  EXPECT_EQ(App::Book(), "highward_1");
  EXPECT_EQ(App::T("dayPlural"), "days");

  // A second runner must join the running core object; building another Game here would lose the
  // player's state.
  const Ref<Runner> story = SceneObject::Create("Story")->AddComponent<RunnerNarrative>();
  EXPECT_EQ(App::Game(), first);
  EXPECT_EQ(App::TryGetRunner<RunnerNarrative>(), story);
  EXPECT_EQ(Time::TargetFrameRate(), 30);

  RestartApp();
  // The old reference turns false once its object is gone, so it cannot be mistaken for the new
  // Game.
  EXPECT_FALSE(first);
  EXPECT_TRUE(App::Game());
}

TEST_F(AppTest, TextFilesCarryAByteOrderMarkAndStayInTheDataFolder) {
  // The empty folder name is skipped, which gives Events/raffle.
  ASSERT_TRUE(App::SaveText("note.txt", {"Events", "", "raffle"}, "héllo"));
  EXPECT_EQ(App::LoadText("note.txt", {"Events", "raffle"}), "héllo");
  // The text can be loaded before this flush; the file on disk is looked at only after it. There
  // it starts with the three bytes of the UTF-8 mark, which LoadText removes again.
  ASSERT_TRUE(FileCommit::Flush());
  EXPECT_EQ(ReadFile(App::PersistentDataPath() / "Events/raffle/note.txt"), "\xEF\xBB\xBFhéllo");
  EXPECT_EQ(App::LoadText("note.txt", {"Events", "raffle"}), "héllo");
  EXPECT_TRUE(App::DeleteFile("note.txt", {"Events", "raffle"}));
  EXPECT_FALSE(App::DeleteFile("note.txt", {"Events", "raffle"}));
  EXPECT_FALSE(App::DeleteFile(""));

  const Path outside = App::PersistentDataPath().parent_path() / "outside.txt";
  ASSERT_TRUE(WriteFile(outside, "kept"));
  // Three ways out of the data folder: dots in the name, folders that go one down and two up, and
  // an absolute path. All are refused for reading, writing and deleting, and the content check
  // afterwards shows that no call reached the file.
  for (const auto& [name, folders] : {std::pair<std::string, Subfolders>{"../outside.txt", {}},
                                      {"outside.txt", {"Data", "..", ".."}},
                                      {outside, {}}}) {
    EXPECT_FALSE(App::LoadText(name, folders)) << name;
    EXPECT_FALSE(App::SaveText(name, folders, "lost")) << name;
    EXPECT_FALSE(App::DeleteFile(name, folders)) << name;
  }
  EXPECT_EQ(ReadFile(outside), "kept");
  EXPECT_TRUE(App::PlayerScreenshotsPath("../../..").empty());
}

TEST_F(AppTest, ShowingTheLoadingOverlayCallsOffAPendingClose) {
  App::ShowLoading(true);
  game.Wait(0.5s);
  // Hiding only schedules the close. Showing again three frames later has to cancel it, or the
  // overlay would vanish during the one-second wait, which outlasts the delay.
  App::ShowLoading(false);
  game.Step(3);
  App::ShowLoading(true);
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("@CanvasLoader/Ring"));

  App::ShowLoading(false);
  EXPECT_TRUE(App::IsLoading());
  game.Wait(0.2s);
  EXPECT_FALSE(App::IsLoading());
}

TEST_F(AppTest, TheBackKeyThatClosesTheExitDialogDoesNotReopenIt) {
  // Asks in every frame, so the key press that closes the dialog is also visible to this
  // component. If both acted on it, the dialog would open again at once.
  struct AsksToExit : Component {
    void Update() override { App::CheckQueryExit(); }
  };
  SceneObject::Create("Launch")->AddComponent<AsksToExit>();
  game.PressKey(Key::Back);
  game.Wait(1s);
  EXPECT_TRUE(PopupManager::ShowingPopup());

  game.Send({.type = PlatformEvent::Type::KeyDown, .key = Key::Back});
  game.Wait(2s);
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(AppTest, RebindsTheMaterialsBelowAnObject) {
  // The image is inactive, so the replacement has to visit hidden objects too.
  const Ref<SceneObject> root = Show(R"(<Object><Image name="Hidden" material="UI/Default" active="false"/></Object>)");
  const MaterialPtr material = Get<Image>("Hidden")->GetMaterial();
  App::GetShaders()->ReplaceShader(root, "ui/greyscale");
  // This shader is not found: the call logs that and leaves the material with the greyscale shader
  // from the line before, whose name matched regardless of case.
  App::GetShaders()->ReplaceShader(root, "UI/Additive");
  EXPECT_EQ(material->GetShader(), App::GetShaders()->GetShader("UI/Greyscale"));
  EXPECT_TRUE(Logged("Not found shader for material replace: "));
}

TEST_F(AppTest, ClosingTheWindowSaves) {
  App::Game()->SetGems(77);
  game.Send({.type = PlatformEvent::Type::Quit});
  EXPECT_EQ(PlayerFile::Read(Game::SAVEGAME_ENCRYPTED_FILE).value()["status"]["gems"], "77");
}

TEST(App, ClassifiesScreensByTheirShape) {
  EXPECT_EQ(App::ClassifyAspectRatio(1080, 2520), AspectRatio::SuperWide_12);
  EXPECT_EQ(App::ClassifyAspectRatio(1080, 1920), AspectRatio::fullHD_916);
  EXPECT_EQ(App::ClassifyAspectRatio(800, 1280), AspectRatio::SuperWide_12);
  EXPECT_EQ(App::ClassifyAspectRatio(1536, 2048), AspectRatio::iPad_34);
  // Width over height is about 0.759 here. That is close to the 0.75 of the 1536 by 2048 screen,
  // yet gets no class, so the match has a narrow tolerance.
  EXPECT_EQ(App::ClassifyAspectRatio(600, 790), AspectRatio::None);
}

TEST_F(AppTest, ANetworkResponseIsKeptInAsciiAndReachesTheRunner) {
  App::Network()->onNetworkResponse({.query = "profile", .raw = {{"name", "Zoë"}}});
  game.Step();
  // The "ë" takes two bytes in UTF-8 but becomes a single question mark, so characters are
  // replaced and not bytes.
  EXPECT_EQ(ReadFile(App::GetPersistentPath("netlog.json")), R"({"name":"Zo?"})");
  EXPECT_TRUE(Logged("RECEIVED RESPONSE FROM profile"));
}

TEST_F(AppTest, TheDevicesSmallQueriesAnswerAsOnAPhone) {
  App::TODO("hook up the rating");
  EXPECT_TRUE(Logged("TODO</color></b> hook up the rating"));
  const int vibrations = game.GetPlatform().Vibrations();
  App::ForceIncludeAndroidPermission();
  EXPECT_EQ(game.GetPlatform().Vibrations(), vibrations + 1);
  EXPECT_TRUE(App::TransparencyAccepted()) << "only an iPhone asks";
  const float loaded = App::getServerTime();
  game.Wait(2s);
  EXPECT_NEAR(App::getServerTime() - loaded, 2, 0.1f);
  EXPECT_EQ(App::getServerTime(), App::getTime());
}

}  // namespace
}  // namespace tidemates
