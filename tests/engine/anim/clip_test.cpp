/*
 * Plays clips written in XML on a small stage and checks what they do to it. The fixture mounts
 * the clips and a template in memory, and a ClipPlayer and an Animator on the same object share
 * those clips; tests start one of them, run frames of fixed length and read the card's position,
 * the lamp's color and the numbers its method heard. The last test leaves the fixture and checks
 * the clips of the resource files against the templates that play them.
 */
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/frame.h"
#include "engine/scene/templates.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Gives the clips a property to drive and a method to call; Describe makes both reachable by name
// from the XML.
struct Lamp : Component {
  Color glow;
  std::vector<int> heard;

  void Hear(int number) { heard.push_back(number); }

  static void Describe(Schema<Lamp>& schema) {
    schema.Field("glow", &Lamp::glow);
    schema.Method("Hear", &Lamp::Hear);
  }
};
REGISTER_COMPONENT(Lamp);

class ClipTest : public testing::Test {
 protected:
  // Neither player may move the stage before a test asks for it, so automatic play is off and the
  // Animator starts disabled.
  ClipTest() {
    test::MountFiles({{"Moves.xml", R"x(<Clips>
        <Clip name="Slide">
          <Track target="Card" dx="0: 0; 1: 100" active="0: true; 0.95: false"/>
          <Track Lamp.glow="0: #000000; 1: #FF0000"/>
        </Clip>
        <Clip name="Tick" length="0.1" loop="true" when="busy"><Event time="0.05" call="Hear(1)"/></Clip>
        <Clip name="Ring" trigger="ring" next="Slide"><Event time="0" call="Hear(2)"/><Event time="0.1" call="Hear(3)"/></Clip>
      </Clips>)x"},
                      {"Stage.xml", R"(<Object><Lamp/><Object name="Card" position="10 0"/>
        <ClipPlayer clips="Moves" playAutomatically="false"/><Animator clips="Moves" enabled="false"/></Object>)"}});
    stage_ = InstantiateTemplate("Stage");
    player_ = stage_->GetComponent<ClipPlayer>();
    lamp_ = stage_->GetComponent<Lamp>();
  }

  // A quarter of a second is exact in binary, so positions can be compared with EXPECT_EQ.
  static void Pass(int quarters) {
    for (int i = 0; i < quarters; ++i) RunFrame(0.25s);
  }
  float X() const { return stage_->Find("Card")->AnchoredPosition().x; }

  Ref<SceneObject> stage_;
  Ref<ClipPlayer> player_;
  Ref<Lamp> lamp_;
};

TEST_F(ClipTest, HoldsBeforeItsStartAndReversesInMidPlay) {
  player_->GetState("Slide").time = -0.25s;
  player_->Play("Slide");
  Pass(1);
  EXPECT_EQ(X(), 10);
  // From time 0 to 0.5 the offset dx reaches 50, which is added to the card's own 10.
  Pass(2);
  EXPECT_EQ(X(), 60);
  EXPECT_EQ(lamp_->glow, (Color{0.5f, 0, 0, 1}));
  player_->GetState("Slide").speed = -1;
  Pass(2);
  EXPECT_EQ(X(), 10);
  EXPECT_FALSE(player_->IsPlaying());
  // A time past the end takes the last keys, and "active" has been false since 0.95.
  player_->SampleAt("Slide", 5s);
  EXPECT_FALSE(stage_->Find("Card")->ActiveSelf());
}

TEST_F(ClipTest, EventsPassedWithinOneFrameAllFire) {
  player_->Play("Ring");
  player_->PlayQueued("Tick");
  Pass(1);
  EXPECT_THAT(lamp_->heard, ElementsAre(2, 3));
  // Tick lasts 0.1 s with its event at 0.05, so a frame of 0.3 s passes the event at 0.05, 0.15
  // and 0.25.
  RunFrame(0.3s);
  EXPECT_THAT(lamp_->heard, ElementsAre(2, 3, 1, 1, 1));
}

TEST_F(ClipTest, AnAnimatorFollowsTriggersAndParametersAndResetsOnActivation) {
  const auto animator = stage_->GetComponent<Animator>();
  animator->SetEnabled(true);
  animator->SetTrigger("ring");
  EXPECT_TRUE(animator->IsInState("Ring"));
  // The first frame ends Ring, the second takes its "next" clip Slide to 0.25 s: 10 + 25 = 35.
  Pass(2);
  EXPECT_EQ(X(), 35);
  animator->SetBool("busy", true);
  EXPECT_TRUE(animator->IsInState("Tick"));
  // Reactivation forgets the parameter as well as the state; otherwise "busy" would lead straight
  // back to Tick.
  stage_->SetActive(false);
  stage_->SetActive(true);
  EXPECT_TRUE(animator->IsInState("Slide"));
  EXPECT_FALSE(animator->GetBool("busy"));
  EXPECT_EQ(X(), 10);
}

TEST_F(ClipTest, FaultsNameTheirFileAndLine) {
  for (const std::string line : {"<Track x='1: 0; 0: 1'/>", "<Track target='Nobody' x='0'/>", "<Track wobble='0'/>",
                                 "<Track x='0: far'/>", "<Event call='Shout'/>", "<Event at='1'/>", "<Track"}) {
    const auto check = [&] { ClipRig::Check(*stage_, *ParseClips("<Clip>\n" + line + "</Clip>", "Bad.xml").front()); };
    EXPECT_THAT(check, ThrowsMessage<DataError>(HasSubstr("Bad.xml:2"))) << line;
  }
}

template <class Player>
void CheckClipsBelow(const SceneObject& root) {
  // Players on inactive objects count too, since they may be switched on later.
  for (const Ref<Player>& player : root.GetComponentsInChildren<Player>(Inactive::Include)) {
    for (const ClipPtr& clip : player->Clips().clips) EXPECT_NO_THROW(ClipRig::Check(player->ObjectRef(), *clip));
  }
}

// A state that no other test enters would otherwise fail first in a player's hands.
TEST(BuiltInClips, FitTheTemplatesThatPlayThem) {
  const std::vector<Resource> files = Resources::List("", ResourceKind::Xml);
  // Without any files the loop would pass having checked nothing.
  ASSERT_FALSE(files.empty());
  for (const Resource& file : files) {
    const std::string xml = file.Read();
    const bool plays_clips = xml.find(" clips=") != std::string::npos;
    // A template with parameters does not load on its own.
    if (!plays_clips || xml.find("<Param") != std::string::npos) continue;
    if (const std::string kind = XmlRootName(file); kind == "Scene" || kind == "Styles") continue;
    const Ref<SceneObject> root = LoadTemplate(file);
    CheckClipsBelow<Animator>(*root);
    CheckClipsBelow<ClipPlayer>(*root);
  }
}

}  // namespace
}  // namespace tidemates
