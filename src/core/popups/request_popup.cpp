#include "core/app/app.h"
#include "core/app/signals.h"
#include "engine/scene/component.h"

namespace tidemates {

// Lets a control ask for a popup by name; whoever listens decides whether it opens.
class RequestPopup : public Component {
 public:
  static void Describe(Schema<RequestPopup>& schema) {
    schema.Field("popupName", &RequestPopup::popupName_).Required();
    schema.Method("Request", &RequestPopup::Request);
  }

  void Request() {
    if (Object()->ActiveInHierarchy()) App::signals.Raise(RequestPopupSignal{.byUser = false, .popupId = popupName_});
  }

 private:
  std::string popupName_;
};

REGISTER_COMPONENT(RequestPopup);

}  // namespace tidemates
