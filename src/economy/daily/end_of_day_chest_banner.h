// The season preview's banner: how many episodes the next chest takes, or that one is waiting.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Label;

class EndOfDayChestBanner : public Component {
 public:
  static void Describe(Schema<EndOfDayChestBanner>& schema);

  void SetBook(const std::string& book_key);
  // Hides the banner for a book that ends before its next chest.
  void Refresh();
  void OnClick();

 private:
  void ShowFace(bool chest_ready);

  std::string bookKey_;
  Ref<SceneObject> goal_;
  Ref<SceneObject> open_;
  Ref<Label> goalTX_;
  Ref<Label> headerTX_;
};

}  // namespace tidemates
