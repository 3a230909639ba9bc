#include "engine/ui/label.h"

namespace tidemates {

// Makes the label of its object count dots: "Loading.", "Loading..", "Loading...". All three dots always stand, the
// ones not yet reached faint, so that the word keeps its width and never reads as a typing slip.
class Loading : public Component {
 public:
  static void Describe(Schema<Loading>& schema) { schema.Field("delay", &Loading::delay_); }

 private:
  static constexpr int kDots = 3;
  static constexpr float kFaint = 0.3f;

  void OnCreated() override { textComponent_ = GetComponent<Label>(); }
  void OnEnabled() override { StartRoutine(CR_Cycle()); }
  void OnDisabled() override { StopAllRoutines(); }

  std::string Frame(int lit) const {
    const std::string faint = textComponent_->GetColor().WithAlpha(kFaint * textComponent_->GetColor().a).ToHex();
    std::string text = "Loading" + std::string(lit, '.');
    if (lit < kDots) text += fmt::format("<color={}>{}</color>", faint, std::string(kDots - lit, '.'));
    return text;
  }

  Routine CR_Cycle() {
    while (true) {
      for (int lit = 1; lit <= kDots; ++lit) {
        textComponent_->SetText(Frame(lit));
        co_await Wait(delay_);
      }
    }
  }

  Seconds delay_ = 0.4s;
  Ref<Label> textComponent_;
};

REGISTER_COMPONENT(Loading);

}  // namespace tidemates
