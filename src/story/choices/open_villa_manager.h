// The map on which a choice of places is made. A book's template "Prefabs/<variant>" gives it its pins.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class CharacterVillaManager;
class DragVillaPlane;
class Image;
class Label;
class NarrativeOption;

// A marker that a map's template may carry for its own use.
struct VillaPin {
  static void Describe(Schema<VillaPin>& schema);

  std::string key;
  Ref<Image> image;
  Ref<SceneObject> btt;
  Vec2 startPosition{}, focusPosition{};
  std::string dayTime;
};

class OpenVillaManager : public Component {
 public:
  // A place of the map.
  struct OpenVillaPositions {
    static void Describe(Schema<OpenVillaPositions>& schema);

    std::string name;            // in any case
    Ref<SceneObject> particles;  // activated when it is chosen
    Ref<Image> group;            // activated when an option leads there
    Ref<SceneObject> characters;
    Ref<SceneObject> button;
    Ref<Label> price;       // its parent is activated for a paid option
    std::string villaSide;  // "left", "center" or "right"
  };

  static void Describe(Schema<OpenVillaManager>& schema);

  // Takes the option buttons over. `villa_tutorial` is "true" to explain the map first.
  static void Show(const std::vector<Ref<NarrativeOption>>& options, const std::vector<bool>& important_options,
                   const std::string& villa_time, const std::string& villa_tutorial, const Action& on_loaded,
                   const std::string& variant);
  static Ref<OpenVillaManager> Find();

  // Marks option `index` as chosen and fades the map away.
  void Close(int index);
  bool IsClosed() const { return isClosed_; }
  // The map cannot be dragged while the tutorial shows.
  void TutorialAnimation(bool shown);
  void OnButtonClick_Home();

 private:
  void InitializeVilla(const std::vector<bool>& important_options, bool tutorial);
  void SetBackground(const std::string& variant, const std::string& villa_time);
  const OpenVillaPositions* FindPlace(std::string_view name) const;
  void PlaceOption(int index, const OpenVillaPositions* place, bool important);
  void AddPortraits(int index, const Ref<SceneObject>& holder, const std::vector<std::string>& cast, bool important);

  Ref<Image> villaImage_;
  Ref<SceneObject> instancePoint_;
  Ref<CharacterVillaManager> characterPortrait_;  // a template
  Ref<SceneObject> tutorial_;
  Ref<DragVillaPlane> dragVilla_;
  std::vector<OpenVillaPositions> openVillaPositions_;

  std::vector<Ref<NarrativeOption>> optionsButtons_;
  std::vector<std::string> optionsNames_;  // of each option's place, in lower case; empty without one
  bool isClosed_ = false;
};

}  // namespace tidemates
