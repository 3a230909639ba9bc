// The catalogue on the home screen: a shelf for each group, with a tile for each of its books. Both show the state in
// which they were set up.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class GridLayout;
class Image;
class Label;
class Slider;

// Makes the cells four times as wide as high and, once `owner` has seen the frame's layout, as wide as the grid less
// its margins. The grid has to be anchored at the left.
void UseWideCells(const Ref<Component>& owner, const Ref<GridLayout>& grid);

class LibraryBookUI : public Component {
 public:
  static void Describe(Schema<LibraryBookUI>& schema);

  void Setup(int tile_size, const std::string& book_key);
  // Sets the cover.
  bool Reload();
  void SetProgressSlider();

 private:
  void OnTap();

  Ref<Image> cover_;
  Ref<Image> logo_;  // For the square cover, the only one without a title of its own.
  Ref<SceneObject> newIcon_;
  Ref<SceneObject> newChaptersIcon_;
  Ref<Slider> progress_;
  std::string bookKey_;
  int tileSize_ = 0;
};

class LibraryGroupUI : public Component {
 public:
  static void Describe(Schema<LibraryGroupUI>& schema);

  bool Setup(const std::string& key);
  // 1 is half a shelf wide, 2 a strip across it, and anything else a large square.
  void SetGridSize(int tile_size);

 private:
  void OnEnabled() override;

  Ref<Label> groupLabel_;
  Ref<GridLayout> grid_;
  Ref<LibraryBookUI> bookTemplate_;
  int tileSize_ = 0;  // until set up
};

}  // namespace tidemates
