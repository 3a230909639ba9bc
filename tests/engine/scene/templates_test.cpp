/*
 * Checks how XML templates become objects, how faults in them are reported, and how scenes replace
 * one another. Files are mounted in memory, and a sample component describes its fields and method
 * by name so that the markup can set and call them. Instantiating a template makes a clone whose
 * references and bindings lead to objects within that clone. Scene loads made with Load wait for
 * the next frame, so those tests run one before they look.
 */
#include "engine/scene/templates.h"

#include <gmock/gmock.h>

#include "engine/scene/bindings.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using test::MountFiles;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Mood { Calm, Cross };
// Gives the values the names that the markup uses and that the error for an unknown mood lists.
ENUM_NAMES(Mood, Calm, Cross)

struct Entry {
  Mood mood = Mood::Calm;
  Ref<SceneObject> target;

  static void Describe(Schema<Entry>& schema) {
    schema.Field("mood", &Entry::mood);
    schema.Field("target", &Entry::target);
  }
};

struct Sample : Component {
  std::string text;
  Ref<Sample> peer;
  std::vector<Entry> entries;
  // Calls written in the markup as text, each naming a target and a method, and run by Invoke.
  Bindings onTap;
  std::vector<int> heard;

  void Hear(int number) { heard.push_back(number); }

  static void Describe(Schema<Sample>& schema) {
    schema.Field("text", &Sample::text);
    schema.Field("peer", &Sample::peer);
    schema.Field("entries", &Sample::entries);
    schema.Field("onTap", &Sample::onTap);
    schema.Method("Hear", &Sample::Hear);
  }
};
REGISTER_COMPONENT(Sample);

TEST(Templates, IncludesFillSlotsAndReferencesFollowTheClone) {
  MountFiles({{"t/Frame.xml", R"(
    <Object size="400 200">
      <Param name="title" default="Untitled"/>
      <Sample name="Title" text="${title}!" anchor="top-stretch" height="40" margin="8 16"/>
      <Object name="Spare"/>
      <Object name="Body" slot="true"/>
    </Object>)"},
              {"t/Note.xml", R"xml(
    <Use template="t/frame" title="Hi">
      <Sample peer="Title"><entries><item mood="cross" target="Body/Ok"/></entries></Sample>
      <Edit target="Title" onTap="Note.Hear(7); Ok.SetActive(false); Hear"/>
      <Remove target="Spare"/>
      <Object name="Ok"/>
    </Use>)xml"}});

  // The unnamed Sample inside Use becomes a component of the root, whereas a named one in the
  // frame makes an object of its own.
  const auto note = InstantiateTemplate("t/Note")->GetComponent<Sample>();
  EXPECT_EQ(note->Object()->Name(), "Note(Clone)");
  EXPECT_FALSE(note->Object()->Find("Spare"));
  EXPECT_EQ(note->peer->text, "Hi!");
  // The parent is 400 by 200 about the origin, so its top is at 100 and its sides at -200 and 200.
  // The margin is 8 vertically and 16 horizontally, and the height is 40: x runs from -184 to 184,
  // y from 52 to 92.
  EXPECT_EQ(note->peer->Object()->WorldRect(), (Rect{{-184, 52}, {184, 92}}));
  EXPECT_EQ(note->entries.at(0).mood, Mood::Cross);
  // The extra object went into the slot, so its path leads through Body.
  EXPECT_EQ(note->entries.at(0).target, note->Object()->Find("Body/Ok"));

  // A call with its own argument ignores the invoked value, so the root hears 7. The bare "Hear"
  // belongs to the title's own component and receives the 3. "Note" still finds the root although
  // the clone has a longer name.
  note->peer->onTap.Invoke(3);
  EXPECT_THAT(note->heard, ElementsAre(7));
  EXPECT_THAT(note->peer->heard, ElementsAre(3));
  EXPECT_FALSE(note->entries.at(0).target->ActiveSelf());
  // Hiding the object in the clone must leave the loaded template as it was.
  EXPECT_TRUE(LoadTemplate("t/Note")->Find("Body/Ok")->ActiveSelf());
}

TEST(Templates, FaultsNameTheirFileAndLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"<Nope/>", "no component \"Nope\""},
      {"<Sample colour='red'/>", "no field \"colour\""},
      {"<Sample peer='Nobody'/>", "no object \"Nobody\""},
      {"<Sample onTap='Shout'/>", "no method \"Shout\""},
      {"<Sample><entries><item mood='Glad'/></entries></Sample>", "one of Calm, Cross"},
      {"<Sample style='nope'/>", "no style \"nope\""},
      {"<Use template='t/Bad'/>", "include itself"},
      {"<Sample text=>", ""},
  };
  for (const auto& [line, reason] : cases) {
    // The same path is mounted again for every case, so a new mount must replace what was loaded
    // before. The tested markup stands on the second line of the file.
    MountFiles({{"t/Bad.xml", "<Object>\n" + line + "\n</Object>"}});
    EXPECT_THAT([] { LoadTemplate("t/Bad"); },
                ThrowsMessage<DataError>(testing::AllOf(HasSubstr("t/Bad.xml:"), HasSubstr(reason))));
  }
}

TEST(Scenes, LoadingKeepsOnlyWhatWasMarkedAndSurvivesAMissingScene) {
  MountFiles({{"Scenes/A.xml", "<Scene index='3'><Sample name='Kept' peer='Lost'/><Sample name='Lost'/></Scene>"},
              {"Scenes/B.xml", "<Scene><Object name='New'/></Scene>"}});
  Scenes::LoadNow("A");
  EXPECT_EQ(Scenes::ActiveIndex(), 3);
  const auto kept = Scenes::FindFirst<Sample>();
  KeepAcrossScenes(kept->Object());

  // A scene that does not exist is found out before the current one is taken down, so the peer is
  // still there after the frame.
  Scenes::Load("Missing");
  RunFrame(0.1s);
  EXPECT_TRUE(kept->peer);

  Scenes::Load("B");
  RunFrame(0.1s);
  EXPECT_EQ(Scenes::ActiveName(), "B");
  // The kept object itself stays, but its peer was not marked and goes with the old scene, which
  // empties the reference.
  EXPECT_FALSE(kept->peer);
  EXPECT_TRUE(Scenes::Find("New"));
}

}  // namespace
}  // namespace tidemates
