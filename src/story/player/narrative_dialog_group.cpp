/*
 * Runs one speaker's place on the story screen: the avatar, its name and its speech or thought
 * bubble. SetTidemate fills an empty place, Replace swaps the occupant in a coroutine, and
 * CR_Goout or ReleaseNow empties it. A line begins with BeforeTextWrite, which may come while a
 * swap is still going on. For that case replacingInCourse_ and replacingNextExpression_ hold the
 * newcomer's name and face until the new avatar exists.
 */
#include "story/player/narrative_dialog_group.h"

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr std::string_view kBubbleExit = "ExitAnimation";
constexpr Seconds kSlideIn = 0.25s;
constexpr Seconds kReplaceSlideOut = 0.15s;
// Counted from the start of the slide out, so it must be the longer: the old avatar is gone from
// view after 0.15 s and is destroyed at 0.5 s.
constexpr Seconds kReplacePause = 0.5s;
constexpr Seconds kShadeTime = 0.25s;
// Whoever is not speaking steps back a little. Grey, and light: a coloured or deep shade reads as a change of skin,
// which the player sees on their own face whenever someone else talks.
constexpr Color kListenerShade{0.9f, 0.9f, 0.9f, 1};

// Synonyms are tried before the enum's own names, both ignoring case: "shocked" gives SURPRISED,
// and an unknown word gives NONE.
AvatarExpresion ExpressionOf(const std::string& word) {
  using enum AvatarExpresion;
  constexpr std::pair<std::string_view, AvatarExpresion> kSynonyms[] = {
      {"WORRIED", EMBARRASSED}, {"NEUTRAL", IDLE}, {"SHOCKED", SURPRISED}, {"FROWN", ANGRY}, {"LAUGHING", HAPPY}};
  for (const auto& [synonym, expression] : kSynonyms) {
    if (EqualsIgnoreCase(word, synonym)) return expression;
  }
  return ParseEnum<AvatarExpresion>(word, Case::Ignore).value_or(NONE);
}

}  // namespace

REGISTER_COMPONENT(NarrativeDialogGroup);

void NarrativeDialogGroup::Describe(Schema<NarrativeDialogGroup>& schema) {
  using Self = NarrativeDialogGroup;
  // Required because root and text are used below without a null check.
  schema.Field("root", &Self::root).Required();
  schema.Field("textRoot", &Self::textRoot);
  schema.Field("text", &Self::text).Required();
  schema.Field("labelName", &Self::labelName);
  schema.Field("nameGroup", &Self::nameGroup);
  schema.Field("continueItem", &Self::continueItem).Required();
  schema.Field("talkBubble", &Self::talkBubble);
  schema.Field("thinkBubble", &Self::thinkBubble);
  schema.Field("avatarRoot", &Self::avatarRoot);
  schema.Field("renderOrder", &Self::renderOrder);
  schema.Field("startPos", &Self::startPos);
  schema.Field("affinityRoot", &Self::affinityRoot);
  schema.Field("affinityPlus1", &Self::affinityPlus1);
  schema.Field("affinityPlus2", &Self::affinityPlus2);
  schema.Field("affinityMinus1", &Self::affinityMinus1);
  schema.Field("affinityMinus2", &Self::affinityMinus2);
  schema.Field("affinityEyeploji", &Self::affinityEyeploji);
  schema.Field("particlesRoot", &Self::particlesRoot);
  schema.Field("particlesStars2", &Self::particlesStars2);
}

void NarrativeDialogGroup::ShowGroup(bool shown) { root->SetActive(shown); }

void NarrativeDialogGroup::ShowText(bool shown) {
  if (shown) {
    ShowGroup(true);
  } else {
    SetActive(textRoot, false);  // At once, with no exit to play.
  }
  // With textRoot already inactive, hiding takes the immediate branch of ShowTalk, and still ends
  // a thinking pose.
  ShowTalk(shown);
}

void NarrativeDialogGroup::ShowTVBubbleWithoutText() {
  ShowText(true);
  text->SetText("");
  // Only the screen stays; the slot's next line brings these back.
  for (const auto& part : {talkBubble, thinkBubble, nameGroup, continueItem}) SetActive(part, false);
}

void NarrativeDialogGroup::ShowTalk(bool shown, bool is_tv_bubble_on_replace) {
  if (!textRoot) return;
  if (shown) {
    // Catching a bubble on its way out starts its opening again.
    if (delayedHide_.Running()) textRoot->SetActive(false);
    // Otherwise the timer of an earlier exit would hide the bubble that has just been opened.
    delayedHide_.Stop();
    return textRoot->SetActive(true);
  }

  const auto animator = textRoot->GetComponent<Animator>();
  // An exit can play only on an active object whose animator has that state; in other cases the
  // bubble goes at once.
  if (!animator || !animator->HasState(kBubbleExit) || !textRoot->ActiveInHierarchy()) {
    textRoot->SetActive(false);
  } else if (!is_tv_bubble_on_replace) {
    // With the TV flag set neither branch runs, so the bubble stays up during the replacement.
    animator->Play(kBubbleExit);
    delayedHide_.Stop();
    delayedHide_ = CallAfter(this, animator->CurrentClip()->length, [this] { SetActive(textRoot, false); });
  }
  if (avatarInstance && avatarInstance->playingAnim == AvatarExpresion::THINKING) {
    avatarInstance->SetExpression(AvatarExpresion::IDLE);
  }
}

bool NarrativeDialogGroup::IsShowingThinkingBubble() const {
  return talkBubble && thinkBubble && thinkBubble->ActiveSelf();
}

// Keeps exactly one of the two bubbles active. A slot that lacks either one is left as it is.
void NarrativeDialogGroup::ShowThinkingBubble(bool shown) {
  if (!talkBubble || !thinkBubble) return;
  thinkBubble->SetActive(shown);
  talkBubble->SetActive(!shown);
}

void NarrativeDialogGroup::BeforeTextWrite() {
  // The line starts before a newcomer has arrived, and must not bear the name of whoever is leaving.
  if (!replacingInCourse_.empty()) SetTidemateName(replacingInCourse_);
  SetActive(continueItem, false);
  ShowGroup(true);
  // Not idle: after ShowTVBubbleWithoutText both bubbles are off, so this reads false and turns
  // the talk bubble on again.
  ShowThinkingBubble(IsShowingThinkingBubble());
  text->SetText("");
  ShowTalk(true);
  spawnTS = Time::SinceSceneLoad();
}

void NarrativeDialogGroup::OnLineUpdate(bool is_me, bool is_narrator) {
  if (avatarInstance) avatarInstance->OnLineUpdate(is_me, is_narrator);
}

void NarrativeDialogGroup::SetListening(bool listening) {
  if (!avatarInstance) return;
  const auto light = avatarInstance->Object()->GetOrAddComponent<CanvasGroup>();
  // A quick change of speaker may find the last fade still running, and two fades would fight over
  // the colour.
  KillTweens(light);
  ColorTo(light, listening ? kListenerShade : Color::White(), kShadeTime);
}

// True only when a new avatar was made and is sliding in. An occupied slot keeps its avatar and
// changes just name and dress, so the old one must be dropped first to show another character.
bool NarrativeDialogGroup::SetTidemate(const std::string& name, AvatarDress dress) {
  if (bookKey != App::Book()) {
    Log::Error("<b>ERROR</b> App.Book({}) should be equal to Playing Narrative ({})", App::Book(), bookKey);
  }
  tidemateName = ToLower(name);
  SetTidemateName(tidemateName);
  dress = SceneSkinManager::GetSkinAsAvatarDress(tidemateName, dress);
  if (avatarInstance) {
    SetDress(dress);
    return false;
  }

  std::string key = tidemateName;
  avatarInstance = AvatarTidemate::InstanceTemplate(bookKey, key, avatarRoot, false);
  if (!avatarInstance) {
    Log::Warning("Unable to load: <b>{}.{}</b>", bookKey, name);
    // The player's avatar stands in for one that cannot be loaded, while tidemateName and the
    // label keep the requested name.
    key = "player";
    avatarInstance = AvatarTidemate::InstanceTemplate(bookKey, key, avatarRoot, false);
  }
  spawnTS = Time::SinceSceneLoad();
  if (!avatarInstance) return false;

  avatarInstance->SetRenderOrder(renderOrder);
  avatarInstance->InitWithDress(bookKey, key, dress);
  SetDress(dress);
  // Starts at the slot's off-centre startPos and slides to 0; SlideOut goes the other way.
  avatarInstance->Object()->SetLocalPosition({startPos, 0});
  MoveLocalXTo(avatarInstance->Object(), 0, kSlideIn).WithEase(Ease::OutCubic);
  return true;
}

void NarrativeDialogGroup::SetTidemateName(const std::string& name) {
  if (!labelName) return;
  const std::string shown = App::GetTidemates()->GetInGameName(ToLower(name));
  labelName->SetText(EqualsIgnoreCase(shown, "highward") ? "Highward" : shown);
}

void NarrativeDialogGroup::SetTidemateExpression(const std::string& expression, bool is_thinking) {
  if (expression.empty()) {
    // Tested before the bubble changes below, since it asks whether a thought is just ending. An
    // empty expression otherwise leaves the face alone.
    if (avatarInstance && IsShowingThinkingBubble() && !is_thinking)
      avatarInstance->SetExpression(AvatarExpresion::IDLE);
    return ShowThinkingBubble(is_thinking);
  }
  if (!avatarInstance) return;
  const AvatarExpresion parsed = ExpressionOf(expression);
  // The THINKING expression opens the thought bubble even without the flag.
  ShowThinkingBubble(is_thinking || parsed == AvatarExpresion::THINKING);
  // Not empty only during a swap. The avatar on stage is then the one leaving, so the expression
  // is also kept for the newcomer.
  if (!replacingNextExpression_.empty()) replacingNextExpression_ = EnumName(parsed);
  avatarInstance->SetExpression(parsed);
}

void NarrativeDialogGroup::Replace(const std::string& name, AvatarDress dress, AvatarExpresion new_expression,
                                   bool is_disable_talk_bubble) {
  ShowTalk(false, is_disable_talk_bubble);
  spawnTS = Time::SinceSceneLoad();
  replacingInCourse_ = ToLower(name);
  // The latest call wins: an earlier swap still waiting would otherwise go on and bring in its own
  // newcomer.
  replacement_.Stop();
  // As a task it outlasts a cut-scene that hides the whole view.
  replacement_ = tidemates::StartRoutine(this, CR_Replace(name, dress, new_expression), {}, FiberKind::Task);
}

// Takes its arguments by value, because it runs on after the caller's strings may be gone.
Routine NarrativeDialogGroup::CR_Replace(std::string name, AvatarDress dress, AvatarExpresion new_expression) {
  // Decided before the wait. Without an avatar or a new name, nothing is swapped and only the
  // pending name is cleared after the pause.
  const bool exchanges = avatarInstance && !name.empty();
  if (exchanges) {
    replacingNextExpression_ = EnumName(new_expression);
    SlideOut(kReplaceSlideOut);
  }
  co_await Wait(kReplacePause);
  replacingInCourse_.clear();
  if (!exchanges) co_return;

  // Must come before SetTidemate, which would keep an existing avatar.
  DropAvatar();
  SetTidemate(name, dress);
  // The exchange empties the field before the call, so SetTidemateExpression does not store the
  // expression again as pending.
  SetTidemateExpression(std::exchange(replacingNextExpression_, {}), IsShowingThinkingBubble());
}

// The slot is released after wait_time, not move_time, so a shorter wait cuts the slide off. An
// empty slot is released without waiting.
Routine NarrativeDialogGroup::CR_Goout(Seconds move_time, Seconds wait_time) {
  ShowTalk(false);
  spawnTS = Time::SinceSceneLoad();
  if (avatarInstance) {
    SlideOut(move_time);
    co_await Wait(wait_time);
  }
  ReleaseNow();
}

void NarrativeDialogGroup::ReleaseNow() {
  // Comes first, or a pending swap could still put its newcomer into the freed slot.
  replacement_.Stop();
  replacingInCourse_.clear();
  replacingNextExpression_.clear();
  locked = false;
  DropAvatar();
  tidemateName.clear();
}

// Needs an avatar; callers check. Killing the tweens stops a slide in that has not finished.
void NarrativeDialogGroup::SlideOut(Seconds duration) {
  KillTweens(avatarInstance->Object());
  MoveLocalXTo(avatarInstance->Object(), startPos, duration).WithEase(Ease::InOutCubic);
}

void NarrativeDialogGroup::DropAvatar() {
  if (avatarInstance) Destroy(avatarInstance->Object());
  // The rest of the class reads null as an empty slot.
  avatarInstance = nullptr;
}

bool NarrativeDialogGroup::IsTidemate(const std::string& name) const { return EqualsIgnoreCase(GetTidemate(), name); }

bool NarrativeDialogGroup::InGroup(const std::string& group) const {
  return App::GetTidemates()->IsInGroup(GetTidemate(), group);
}

AvatarDress NarrativeDialogGroup::GetDress() const {
  // The dress the avatar wears goes before the stored one, which answers only while the slot is
  // empty.
  return avatarInstance ? avatarInstance->playingDress : avatarDress;
}

void NarrativeDialogGroup::SetDress(AvatarDress dress) {
  avatarDress = dress;
  if (avatarInstance) avatarInstance->SetDress(dress);
}

AvatarExpresion NarrativeDialogGroup::GetCurrentExpression() const { return AvatarExpresion::IDLE; }

}  // namespace tidemates
