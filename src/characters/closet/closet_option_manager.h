// The list of a section's items. A button is made when its item first shows and is kept, so a section's first showing
// fixes its order; "Data/ClosetOrder" names, by section, the ids that lead.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "characters/wardrobe/closet_options.h"
#include "engine/scene/component.h"

namespace tidemates {

class ClosetOptionButton;
class ClosetShop;

class ClosetOptionManager : public Component {
 public:
  static void Describe(Schema<ClosetOptionManager>& schema);

  // Adds to what shows already. An unowned item whose event is not running stays hidden.
  void OptionsShow(ClosetSection section, std::vector<ClosetOffer> options, const std::string& option_selected);
  void OptionsHideCurrent();
  void OptionsDeselectCurrent();
  // Empty for an item that has not been listed.
  Ref<ClosetOptionButton> OptionGet(ClosetSection section, const std::string& option) const;
  // How many prices have changed.
  int SyncItemPrices(const ClosetShop& shop);
  void MoveHighlight(const Ref<SceneObject>& button);

 private:
  void OnCreated() override;

  void OrderSection(ClosetSection section, std::vector<ClosetOffer>& options);
  void OptionsCreate(ClosetSection section, const std::vector<ClosetOffer>& options);
  Ref<ClosetOptionButton> CreateButton(ClosetSection section, const ClosetOffer& option);

  Ref<ClosetOptionButton> template_;
  Ref<SceneObject> content_;
  // The frame behind the selected button.
  Ref<SceneObject> highlight_;

  std::vector<Ref<ClosetOptionButton>> optionButtons_;
  // By section name; a section's entry goes once it has been applied.
  std::map<std::string, ClosetOptions> order_;
};

}  // namespace tidemates
