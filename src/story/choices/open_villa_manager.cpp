/*
 * Builds the map for a choice of places and takes it away once one is chosen. Show loads the
 * variant's template, or else the common one, hands the option buttons to the new map, sets the
 * picture and lets InitializeVilla work through the options in order. A button whose place is on
 * the map is laid unseen over that pin; an option without one goes to the instance point. The same
 * pass fills optionsNames_, which Close reads by option index to pick the particles, so Close
 * relies on the map having been initialized.
 */
#include "story/choices/open_villa_manager.h"

#include "core/app/app.h"
#include "core/popups/popup_settings.h"
#include "core/util/util.h"
#include "engine/anim/clip_player.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_groups.h"
#include "home/catalogue/book_paths.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/resources_ex.h"
#include "story/choices/character_villa_manager.h"
#include "story/choices/drag_villa_plane.h"
#include "story/choices/option_copies.h"

namespace tidemates {
namespace {

constexpr float kFastForward = 10;  // the time scale from which the tutorial is not animated

// What an option's text says: "Pool:ana, ben".
struct Destination {
  std::string place;  // lower case
  std::string cast;   // upper case
};

// Asterisks are dropped wherever they stand, then the text is split at the colon: "Pool:ana, ben"
// gives "pool" and "ANA, BEN". Text without a colon gives two empty strings, which callers take as
// an option without a place.
Destination ReadDestination(const NarrativeOption& option) {
  const std::vector<std::string> parts = Split(ReplaceAll(option.RawText, "*", ""), ':');
  return parts.size() < 2 ? Destination() : Destination{ToLower(Trim(parts[0])), ToUpper(Trim(parts[1]))};
}

Sprite NavigationIcon(const std::string& key) {
  const LibraryData::Book* book = App::Library()->GetBook();
  return book != nullptr ? book->GetCharacterNavigation(key) : Sprite();
}

}  // namespace

REGISTER_COMPONENT(OpenVillaManager);

void VillaPin::Describe(Schema<VillaPin>& schema) {
  schema.Field("key", &VillaPin::key);
  schema.Field("image", &VillaPin::image);
  schema.Field("btt", &VillaPin::btt);
  schema.Field("startPosition", &VillaPin::startPosition);
  schema.Field("focusPosition", &VillaPin::focusPosition);
  schema.Field("dayTime", &VillaPin::dayTime);
}

// The required fields are those that the placing of options uses without a test. PlaceOption
// checks price first, and an empty villaSide adds nothing to the sides that InitializeVilla
// collects.
void OpenVillaManager::OpenVillaPositions::Describe(Schema<OpenVillaPositions>& schema) {
  schema.Field("name", &OpenVillaPositions::name).Required();
  schema.Field("particles", &OpenVillaPositions::particles);
  schema.Field("group", &OpenVillaPositions::group).Required();
  schema.Field("characters", &OpenVillaPositions::characters).Required();
  schema.Field("button", &OpenVillaPositions::button).Required();
  schema.Field("price", &OpenVillaPositions::price);
  schema.Field("villaSide", &OpenVillaPositions::villaSide);
}

void OpenVillaManager::Describe(Schema<OpenVillaManager>& schema) {
  using Self = OpenVillaManager;
  schema.Field("villaImage", &Self::villaImage_).Required();
  schema.Field("instancePoint", &Self::instancePoint_).Required();
  schema.Field("characterPortrait", &Self::characterPortrait_).Required();
  schema.Field("tutorial", &Self::tutorial_).Required();
  schema.Field("dragVilla", &Self::dragVilla_).Required();
  schema.Field("openVillaPositions", &Self::openVillaPositions_);
  schema.Method("TutorialAnimation", &Self::TutorialAnimation);
  schema.Method("OnButtonClick_Home", &Self::OnButtonClick_Home);
}

void OpenVillaManager::Show(const std::vector<Ref<NarrativeOption>>& options,
                            const std::vector<bool>& important_options, const std::string& villa_time,
                            const std::string& villa_tutorial, const Action& on_loaded, const std::string& variant) {
  const std::string path = BookResource(App::Book(), "Prefabs/" + variant);
  Ref<SceneObject> layout = ResourcesEx::LoadTemplate(path);
  if (!layout) {
    Log::Warning("OPENVILLA - No Season Villa found at <{}> - Using default S4 version...", path);
    layout = LoadTemplate("Prefabs/Villa");
  }
  const Ref<SceneObject> object = Instantiate(layout);
  object->SetName(variant);

  const auto map = object->GetComponent<OpenVillaManager>();
  map->optionsButtons_ = options;
  map->SetBackground(variant, villa_time);
  map->InitializeVilla(important_options, EqualsIgnoreCase(villa_tutorial, "true"));
  if (on_loaded) on_loaded();
}

Ref<OpenVillaManager> OpenVillaManager::Find() { return Scenes::FindFirst<OpenVillaManager>(); }

void OpenVillaManager::InitializeVilla(const std::vector<bool>& important_options, bool tutorial) {
  tutorial_->SetActive(tutorial);
  if (tutorial) TutorialAnimation(true);

  std::vector<std::string> sides;
  std::vector<DragVillaPlane::Pin> pins;
  for (int index = 0; index < std::ssize(optionsButtons_); ++index) {
    const OpenVillaPositions* place = FindPlace(ReadDestination(*optionsButtons_[index]).place);
    // An option without a place still adds an empty name, which keeps optionsNames_ in step with
    // optionsButtons_ for Close.
    optionsNames_.push_back(place != nullptr ? ToLower(place->name) : "");
    if (place != nullptr && !place->villaSide.empty()) sides.push_back(place->villaSide);
    if (place != nullptr) pins.push_back({place->group->Object(), optionsButtons_[index]->Price > 0});
    PlaceOption(index, place, Core::Util::TryGetValue(important_options, index));
  }
  dragVilla_->WatchPins(std::move(pins));
  dragVilla_->MoveBackground(sides);
}

// Tries the book's own picture, then a common one that ignores the variant; the first that loads
// is used, and with neither the template's image stays. For variant "openAnnex" at "night" the
// first path ends in "Scenes/OpenVilla/openAnnex_night"; a time without "night" in it counts as
// day.
void OpenVillaManager::SetBackground(const std::string& variant, const std::string& villa_time) {
  if (App::Library()->GetBook() == nullptr) return Log::Warning("Book not found");
  const std::string suffix = Contains(villa_time, "night") ? "_night" : "_day";
  const std::string fallback =
      BookResource("sunmere_4", "Scenes/Backgrounds/SN1S4_main_openVilla" + suffix + " 2048x2048");
  for (const std::string& path : {BookResource(App::Book(), "Scenes/OpenVilla/" + variant + suffix), fallback}) {
    if (const Sprite picture = ResourcesEx::LoadSprite(path)) return villaImage_->SetSprite(picture);
    Log::Warning("OPENVILLA - Not found OpenVilla Image: {}", path);
  }
}

// The result points into openVillaPositions_, so that vector must not change while it is in use.
// Case is ignored, and of two places with one name the first wins.
const OpenVillaManager::OpenVillaPositions* OpenVillaManager::FindPlace(std::string_view name) const {
  const auto place = std::ranges::find_if(
      openVillaPositions_, [name](const OpenVillaPositions& other) { return EqualsIgnoreCase(other.name, name); });
  return place == openVillaPositions_.end() ? nullptr : &*place;
}

void OpenVillaManager::PlaceOption(int index, const OpenVillaPositions* place, bool important) {
  const NarrativeOption& option = *optionsButtons_[index];
  const Destination destination = ReadDestination(option);
  // Just the cast is left as the button's text, even if this map lacks the place: "Pool:ana"
  // without a Pool pin reads "ANA" at the instance point.
  if (!destination.place.empty()) option.Text->SetText(destination.cast);

  if (place == nullptr) {
    AddPortraits(index, instancePoint_, {}, important);
    option.Object()->SetParent(instancePoint_);
    option.Text->SetAlign(TextAlign::Center);
    option.Text->SetFontSize(option.Text->FontSize() + 4);
  } else {
    const std::vector<std::string> cast = Split(destination.cast, ',');
    AddPortraits(index, place->characters, cast, important);
    // The icon goes by the head count: "ANA, BEN" asks for "_group pin 2". Without such an icon
    // the pin keeps the template's.
    const Sprite pin = NavigationIcon(fmt::format("_group pin {}", cast.size()));
    if (pin) place->group->SetSprite(pin);
    place->group->SetAlpha(1);
    SetActive(place->group, true);
    if (place->price) {
      place->price->SetText(Core::Util::NumberToString(option.Price));
      place->price->Object()->Parent()->SetActive(option.Price > 0);
    }
    place->button->Stretch();
    LayOptionOver(option, place->button);
  }
  option.Object()->SetActive(true);
}

void OpenVillaManager::AddPortraits(int index, const Ref<SceneObject>& holder, const std::vector<std::string>& cast,
                                    bool important) {
  std::vector<Sprite> icons;
  // The cast was split at commas alone, so " BEN" is trimmed here to ask for "BEN_Nav". A name
  // without an icon still adds an empty sprite, which keeps the count equal to the cast's.
  for (const std::string& key : cast) icons.push_back(NavigationIcon(Trim(key) + "_Nav"));

  const Ref<CharacterVillaManager> portraits = Instantiate(characterPortrait_, holder);
  portraits->Object()->SetName(fmt::format("portrait{}", index));
  portraits->Object()->SetActive(true);
  portraits->Initialize(icons, important);
  if (const auto row = holder->GetComponent<HorizontalLayout>()) row->SetSpacing(icons.size() == 2 ? -120 : -50);
}

void OpenVillaManager::Close(int index) {
  // Set before the fade so that IsClosed answers at once; a second tap during the fade is turned
  // away by it.
  isClosed_ = true;
  const std::string& chosen = optionsNames_.at(index);
  for (const OpenVillaPositions& place : openVillaPositions_) {
    if (EqualsIgnoreCase(place.name, chosen)) SetActive(place.particles, true);
  }
  // An option without a place has no particles of its own, so a copy of the first place's is set
  // off at its button.
  if (chosen.empty() && !openVillaPositions_.empty() && openVillaPositions_.front().particles) {
    const auto burst = Instantiate(openVillaPositions_.front().particles, optionsButtons_[index]->Object());
    burst->SetLocalPosition({});
    burst->SetActive(true);
  }
  StartRoutine(CR_DismissPresenter(Object()));
}

void OpenVillaManager::TutorialAnimation(bool shown) {
  // Dragging comes back at once when the tutorial is dismissed, while the tutorial object stays
  // two more seconds for its closing clip. At a time scale of 10 or more no clip is queued, but
  // the object is still switched off by the same delayed call.
  dragVilla_->enable = !shown;
  const auto player = tutorial_->GetComponent<ClipPlayer>();
  if (player && Time::Scale() < kFastForward) {
    player->PlayQueued(shown ? "Starts tutorial animation" : "Starts tutorial animation OUT");
  }
  if (!shown) CallAfter(this, 2s, [this] { tutorial_->SetActive(false); });
}

void OpenVillaManager::OnButtonClick_Home() { PopupSettings::Show(); }

}  // namespace tidemates
