#include "engine/ui/label.h"

namespace tidemates {

// Makes the label of its object count dots: "Loading.", "Loading..", "Loading...".
class Loading : public Component {
 public:
  static void Describe(Schema<Loading>& schema) { schema.Field("delay", &Loading::delay_); }

 private:
  void OnCreated() override { textComponent_ = GetComponent<Label>(); }
  void OnEnabled() override { StartRoutine(CR_Cycle()); }
  void OnDisabled() override { StopAllRoutines(); }

  Routine CR_Cycle() {
    while (true) {
      for (const char* text : {"Loading.", "Loading..", "Loading..."}) {
        textComponent_->SetText(text);
        co_await Wait(delay_);
      }
    }
  }

  Seconds delay_ = 0.4s;
  Ref<Label> textComponent_;
};

REGISTER_COMPONENT(Loading);

}  // namespace tidemates
