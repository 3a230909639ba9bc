#include "support/story_reader.h"

#include "core/popups/popup_manager.h"
#include "core/screens/screen_loader.h"
#include "core/screens/transition_fx.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_option.h"
#include "story/stage/popup_out_fit_alert.h"
#include "support/screen_reader.h"

namespace tidemates {
namespace {

// Longer than any scene change or cut-scene that ends by itself.
constexpr Seconds kPatience = 30s;

// Dismisses the map's tutorial, and drags the map until the pin is well on the screen.
void BringIntoView(HeadlessGame& game, const SceneObject& pin) {
  game.Wait(4s);  // The opening pan.
  if (const auto tutorial = FindTapPoint("@Tutorial")) game.TapAt(*tutorial);
  game.Wait(0.5s);
  const Vec2 middle = Vec2(Platform::Current().ScreenSize()) / 2.0f;
  const float offset = ScreenRect(pin).Center().x - middle.x;
  if (std::abs(offset) < middle.x * 0.8f) return;
  const Vec2 half_way(std::copysign(middle.x * 0.7f, offset), 0);
  game.Drag(middle + half_way, middle - half_way);
  game.Wait(2s);
}

}  // namespace

StoryReader::Prompt StoryReader::Settle() {
  Prompt prompt = Prompt::Other;
  const auto settled = [&] {
    const auto canvas = NarrativeCanvas::GetInstance();
    // NOLINTBEGIN(bugprone-branch-clone): the checks are asked in this order, and several lead to one outcome.
    if (canvas ? canvas->IsEnding() : !ScreenLoader::IsOpen()) {
      prompt = Prompt::End;
    } else if (ScreenLoader::IsOpen() || canvas->runtimeProgressQueryReset > 0) {
      return false;
    } else if (PopupManager::ShowingPopup()) {
      prompt = Prompt::Other;
    } else if (TransitionFX::Find() || (PopupManager::Instance() && PopupManager::Instance()->IsShowingPopups())) {
      return false;  // A cover that is fading still takes the taps.
    } else if (canvas->waitingForLineContinue && canvas->lineIsWritten) {
      prompt = FindTapPoint("@ClickScreen") ? Prompt::Line : Prompt::Other;
    } else if (!Options().empty()) {
      prompt = Prompt::Choice;
    } else if (PopupOutFitAlert::Instance && PopupOutFitAlert::Instance->IsVisible() &&
               !canvas->waitingForOptionSelection) {
      prompt = Prompt::Other;
    } else {
      return false;
    }
    // NOLINTEND(bugprone-branch-clone)
    return true;
  };
  return game_.WaitUntil(settled, kPatience) ? prompt : Prompt::Other;
}

StoryReader::Prompt StoryReader::Read(const std::function<bool()>& enough) {
  // The episode that is being left must not be taken for the one that is being opened.
  if (!game_.WaitUntil([] { return !ScreenLoader::IsOpen(); }, kPatience)) return Prompt::Other;
  for (;;) {
    const Prompt prompt = Settle();
    if (prompt != Prompt::Line || (enough && enough())) return prompt;
    Next();
  }
}

void StoryReader::Next() {
  if (Settle() != Prompt::Line) throw std::runtime_error("No line waits for a tap");
  game_.TapAt(FindTapPoint("@ClickScreen").value());
  game_.Step();
}

std::vector<Ref<NarrativeOption>> StoryReader::Options() {
  std::vector<Ref<NarrativeOption>> options;
  const auto canvas = NarrativeCanvas::GetInstance();
  if (!canvas || !canvas->waitingForOptionSelection) return options;
  for (int index = 0; const auto option = canvas->GetOption(index); ++index) {
    if (option->ActiveAndEnabled() && option->IsClickable()) options.push_back(option);
  }
  return options;
}

void StoryReader::Choose(int index) {
  if (Settle() != Prompt::Choice) throw std::runtime_error("No choice is waiting");
  const auto options = Options();
  if (index < 0 || index >= std::ssize(options)) {
    throw std::runtime_error(fmt::format("The choice has {} options", options.size()));
  }
  const Ref<SceneObject> button = options[index]->Object();
  const auto canvas = NarrativeCanvas::GetInstance();
  if (canvas->openVilla || canvas->graphicButtons) {
    // These buttons lie unseen over a pin or a picture.
    canvas->openVilla ? BringIntoView(game_, *button) : game_.Wait(1s);
    return game_.TapAt(ScreenRect(*button).Center());
  }
  game_.Tap(fmt::format("@{}/{}", button->Parent()->Name(), button->Name()));
}

}  // namespace tidemates
