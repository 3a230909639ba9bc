/*
 * Shows the chosen text and, on a click, opens a list made from a template under the root canvas.
 * The list builds a row for each option, places its panel beside the control, unfolds it and
 * reports the tapped index, or nothing, through `onClosing`. The dropdown then hides the list and
 * sets the value, which raises its own event on a change.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"

namespace tidemates {

REGISTER_COMPONENT(DropdownList);
REGISTER_COMPONENT(Dropdown);

namespace {

// In layout units.
constexpr float kGap = 8;
constexpr float kScreenMargin = 48;
constexpr float kTallestPanel = 580;
constexpr Seconds kUnfoldTime = 0.12s;

}  // namespace

void DropdownList::Describe(Schema<DropdownList>& schema) {
  schema.Field("panel", &DropdownList::panel_).Required();
  schema.Field("item", &DropdownList::item_).Required();
}

void DropdownList::Open(const SceneObject& beside, const std::vector<std::string>& options, int chosen) {
  Ref<SceneObject> chosen_row;
  for (int index = 0; index < std::ssize(options); ++index) {
    const Ref<Toggle> row = Instantiate(item_, panel_->Content());
    row->Object()->SetName(fmt::format("Option{}", index));
    row->GetComponentInChildren<Label>(Inactive::Include)->SetText(options[index]);
    // Marked silently, since a change of a row's toggle counts as a tap.
    row->SetIsOnWithoutNotify(index == chosen);
    // The new state is ignored: a tap that switches the chosen row off picks it again.
    row->onValueChanged.Subscribe(this, [this, index](bool) { onClosing.Raise(index); });
    row->Object()->SetActive(true);
    if (index == chosen) chosen_row = row->Object();
  }
  PlacePanel(beside);
  if (chosen_row) panel_->ScrollTo(chosen_row);
  StartRoutine(CR_Unfold());
}

void DropdownList::PlacePanel(const SceneObject& beside) {
  const SceneObject& screen = ObjectRef();
  // In this object's local units, to compare with its own rectangle.
  const Rect control = screen.LocalToWorld().Inverse().Bounds(beside.WorldRect());
  const float room_below = control.min.y - screen.LocalRect().min.y - kScreenMargin;
  const float room_above = screen.LocalRect().max.y - control.max.y - kScreenMargin;

  // The rows are new, so the content's height must be laid out before it is measured.
  ForceRebuildLayout(Object());
  const float wanted = std::min(panel_->Content()->Size().y, kTallestPanel);
  // Below wins if the panel fits there or has no less room than above. With 400 wanted and 300
  // below, 500 above opens it upwards at 400; 200 above leaves it below, cut to 300.
  const bool below = room_below >= wanted || room_below >= room_above;

  SceneObject& panel = panel_->ObjectRef();
  // The pivot lies on the edge nearest the control, so the panel unfolds away from it.
  panel.SetPivot({0.5f, below ? 1 : 0});
  panel.SetSize({control.Width(), std::min(wanted, below ? room_below : room_above)});
  panel.SetLocalPosition({control.Center().x, below ? control.min.y - kGap : control.max.y + kGap});
}

Routine DropdownList::CR_Unfold() {
  for (Seconds time{}; time < kUnfoldTime; time += Time::RealDelta()) {
    const auto left = static_cast<float>(1 - time / kUnfoldTime);
    // Grows from 0.7 of the height, is at 0.925 by half time, and slows towards 1.
    panel_->Object()->SetScale({1, 1 - 0.3f * left * left});
    co_await NextFrame();
  }
  panel_->Object()->SetScale(1);
}

void DropdownList::OnPointerClick(const PointerEvent& event) {
  // A click with another target, such as something inside the panel, does not close the list.
  if (event.target == Object()) onClosing.Raise(std::nullopt);
}

void Dropdown::Describe(Schema<Dropdown>& schema) {
  schema.Base<Control>();
  schema.Field("options", &Dropdown::options_);
  schema.Field("value", &Dropdown::value_);
  schema.Field("caption", &Dropdown::caption_);
  schema.Field("list", &Dropdown::list_);
  schema.Field("onValueChanged", &Dropdown::onValueChanged, &BoundEvent<int>::bindings);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  // An open list would still offer the old options and their indexes.
  Hide();
  options_ = std::move(options);
  SetValueWithoutNotify(value_);
}

std::string Dropdown::ChosenText() const {
  return value_ >= 0 && value_ < std::ssize(options_) ? options_[value_] : "";
}

void Dropdown::SetValue(int value) {
  const int before = value_;
  SetValueWithoutNotify(value);
  // Compared after limiting: asking for 9 when the last of three options is chosen raises nothing.
  if (value_ != before) onValueChanged.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  // The lower limit comes last: without options the upper one is -1, and the value must end at 0.
  value_ = std::max(std::min(value, static_cast<int>(options_.size()) - 1), 0);
  if (caption_) caption_->SetText(ChosenText());
}

void Dropdown::Show() {
  if (IsOpen() || options_.empty() || !ActiveAndEnabled()) return;
  open_list_ = InstantiateTemplate(list_, Canvas::RootOf(ObjectRef())->Object());
  const Ref<DropdownList> list = open_list_->GetComponent<DropdownList>();
  list->onClosing.Subscribe(this, [this](std::optional<int> chosen) {
    // Hidden first, so that handlers of `onValueChanged` find the dropdown closed and may open it
    // again.
    Hide();
    if (chosen) SetValue(*chosen);
  });
  list->Open(ObjectRef(), options_, value_);
}

void Dropdown::Hide() { Destroy(std::exchange(open_list_, nullptr)); }

void Dropdown::OnDisabled() {
  Control::OnDisabled();
  Hide();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Show();
}

}  // namespace tidemates
