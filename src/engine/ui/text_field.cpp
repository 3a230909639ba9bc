/*
 * Edits one line of UTF-8 text held as bytes, with a caret that is a byte offset into it. Typed
 * text, pastes, deletions and SetText all go through Edit, which has Replace filter, cut and store
 * the text and then raises `onValueChanged` if it differs; SetTextWithoutNotify goes to Replace
 * directly. NextStop and PreviousStop keep key and pointer moves from landing inside a letter. The
 * fields share one reference to whichever has the focus, and LateUpdate has that one draw its
 * caret and slide its label.
 */
#include "engine/ui/text_field.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

#include "engine/base/strings.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(TextField);

namespace {

constexpr Seconds kBlinkPeriod = 1s;
constexpr UChar32 kZeroWidthJoiner = 0x200D;

// Focus and Unfocus write this together with Input::SetTyping, so that the two change in step.
Ref<TextField> focused;

// Negative for bytes that are not UTF-8. Moves `offset` past what it read.
UChar32 ReadCodePoint(std::string_view text, std::size_t& offset) {
  UChar32 code = 0;
  // Moves on by at least one byte even where the bytes are malformed, so the loops that call this
  // come to an end.
  U8_NEXT(text.data(), offset, text.size(), code);
  return code;
}

// What is dropped uses up no room: "a", a line feed and "b" with room for 2 give "ab".
std::string PrintablePart(std::string_view text, std::size_t most_code_points) {
  std::string kept;
  for (std::size_t offset = 0; offset < text.size() && most_code_points > 0;) {
    const std::size_t begin = offset;
    const UChar32 code = ReadCodePoint(text, offset);
    if (code < 0 || u_charType(code) == U_CONTROL_CHAR) continue;
    kept += text.substr(begin, offset - begin);
    --most_code_points;
  }
  return kept;
}

// The caret passes over a letter with its accents, or an emoji with its parts, as one.
std::size_t NextStop(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  UChar32 previous = ReadCodePoint(text, offset);
  while (offset < text.size()) {
    std::size_t after = offset;
    const UChar32 code = ReadCodePoint(text, after);
    const int kind = u_getIntPropertyValue(code, UCHAR_GRAPHEME_CLUSTER_BREAK);
    // Accents and joiners stay with what precedes them, and whatever follows a joiner stays with
    // it. For "e" and a combining acute accent, one byte and two, offset 0 moves to 3.
    if (kind != U_GCB_EXTEND && kind != U_GCB_ZWJ && previous != kZeroWidthJoiner) break;
    previous = code;
    offset = after;
  }
  return offset;
}

// Walks from the start, as NextStop only goes forward. For "ab" and offset 2 it visits 0 and 1 and
// gives 1; offset 0 gives 0.
std::size_t PreviousStop(std::string_view text, std::size_t offset) {
  std::size_t stop = 0;
  for (std::size_t next = 0; next < offset; next = NextStop(text, next)) stop = next;
  return stop;
}

}  // namespace

void TextField::Describe(Schema<TextField>& schema) {
  using TextEvent = BoundEvent<std::string>;
  schema.Base<Control>();
  schema.Field("text", &TextField::text_);
  schema.Field("characterLimit", &TextField::characterLimit_);
  schema.Field("label", &TextField::label_).Required();
  schema.Field("placeholder", &TextField::placeholder_);
  schema.Field("caret", &TextField::caret_);
  schema.Field("onValueChanged", &TextField::onValueChanged, &TextEvent::bindings);
  schema.Field("onEndEdit", &TextField::onEndEdit, &TextEvent::bindings);
  schema.Field("onSubmit", &TextField::onSubmit, &TextEvent::bindings);
  schema.Method("Focus", &TextField::Focus);
}

void TextField::SetText(std::string_view text) { Edit(0, text_.size(), text); }

void TextField::SetTextWithoutNotify(std::string_view text) { Replace(0, text_.size(), text); }

void TextField::SetCharacterLimit(int limit) {
  characterLimit_ = limit;
  // Sends the present text through the new limit, so a lower one cuts it at once, and an event
  // follows only if something was cut.
  SetText(text_);
}

Ref<TextField> TextField::Focused() { return focused; }

void TextField::Focus() {
  if (IsFocused() || !Interactable() || !ActiveAndEnabled()) return;
  // The old field has to leave before `focused` changes: its Unfocus returns early once it is not
  // the focused one, and would neither hide its caret nor raise `onEndEdit`.
  if (focused) focused->Unfocus();
  focused = this;
  Input::SetTyping(true);
  MoveCaret(text_.size());
}

void TextField::Unfocus() {
  if (!IsFocused()) return;
  // Cleared before the event, so a listener of `onEndEdit` finds the field without focus and a
  // further Unfocus does nothing.
  focused = nullptr;
  Input::SetTyping(false);
  SetActive(caret_, false);
  onEndEdit.Raise(text_);
}

void TextField::UnfocusUnlessAt(const Ref<SceneObject>& pressed) {
  if (focused && PressReceiver(pressed) != focused->Object()) focused->Unfocus();
}

void TextField::HandleKeyboard(const PlatformEvent& event) {
  if (event.type == PlatformEvent::Type::Text) Edit(caret_offset_, caret_offset_, event.text);
  if (event.type == PlatformEvent::Type::KeyDown) HandleKey(event.key);
}

void TextField::HandleKey(Key key) {
  switch (key) {
    case Key::Backspace:
      // At the start of the text the range is empty, so nothing changes and no event is raised.
      // Delete at the end works the same way.
      return Edit(PreviousStop(text_, caret_offset_), caret_offset_, {});
    case Key::Delete:
      return Edit(caret_offset_, NextStop(text_, caret_offset_), {});
    case Key::Paste:
      return Edit(caret_offset_, caret_offset_, Platform::Current().Clipboard());
    case Key::Left:
      return MoveCaret(PreviousStop(text_, caret_offset_));
    case Key::Right:
      return MoveCaret(NextStop(text_, caret_offset_));
    case Key::Home:
      return MoveCaret(0);
    case Key::End:
      return MoveCaret(text_.size());
    case Key::Back:
      return Unfocus();
    case Key::Enter:
      Unfocus();
      return onSubmit.Raise(text_);
    case Key::Space:
      return;  // It arrives as text.
  }
}

// Needs `begin` <= `end` <= the size of the text, both between code points.
void TextField::Replace(std::size_t begin, std::size_t end, std::string_view text) {
  std::size_t room = SIZE_MAX;
  if (characterLimit_ > 0) {
    const std::size_t kept = Utf8Length(text_.substr(0, begin)) + Utf8Length(text_.substr(end));
    // With a limit of 10 and 8 code points outside the range, 2 of the new ones fit. The minimum
    // keeps the unsigned subtraction from wrapping when more than the limit is already there.
    room = characterLimit_ - std::min<std::size_t>(kept, characterLimit_);
  }
  // A copy made before `text_` changes, because `text` may be a view of `text_` itself, as it is
  // from SetCharacterLimit.
  const std::string inserted = PrintablePart(text, room);
  text_.replace(begin, end - begin, inserted);
  MoveCaret(begin + inserted.size());
  label_->SetText(text_);
  SetActive(placeholder_, text_.empty());
}

void TextField::Edit(std::size_t begin, std::size_t end, std::string_view text) {
  const std::string before = text_;
  Replace(begin, end, text);
  // Compared by value, so typing into a full field or setting the same text raises nothing, though
  // the caret has moved.
  if (text_ != before) onValueChanged.Raise(text_);
}

void TextField::MoveCaret(std::size_t offset) {
  caret_offset_ = offset;
  // Restarts the blink, so the caret is visible right after each move.
  caret_moved_ = Time::Realtime();
}

// The label counts in code points, so the byte offset is converted first.
float TextField::CaretX(std::size_t offset) const {
  return label_->CaretX(static_cast<int>(Utf8Length(text_.substr(0, offset))));
}

void TextField::OnCreated() {
  label_->SetRichText(false);
  // Puts the text from the scene through the same filter and limit as typed text and fills the
  // label, without an event.
  SetTextWithoutNotify(text_);
  SetActive(caret_, false);
}

void TextField::LateUpdate() {
  if (IsFocused() && !Interactable()) Unfocus();
  // A field that lost the focus while slid gets one more pass, which moves the label back and sets
  // `slid_` to 0.
  if (IsFocused() || slid_ != 0) ShowCaret();
}

void TextField::ShowCaret() {
  SceneObject& label = label_->ObjectRef();
  const Rect box = label.LocalRect();
  const float x = CaretX(caret_offset_);

  float slide = 0;
  if (IsFocused()) {
    const float margin = caret_ ? caret_->Size().x : 0;
    const float furthest = std::max(CaretX(text_.size()) + margin - box.max.x, 0.0f);
    // Slides no more than the caret needs, and back when the text gets shorter. In a box from 0 to
    // 100 with a caret 2 wide and text ending at 150, a caret at the end gives a slide of 52; Home
    // then brings it to 0.
    slide = std::max(std::min({slid_, furthest, x - box.min.x}), x + margin - box.max.x);
  }
  // Moves by the difference, which keeps the position that the label was given in the scene.
  label.SetAnchoredPosition(label.AnchoredPosition() + Vec2(slid_ - slide, 0));
  slid_ = slide;

  if (!caret_) return;
  caret_->SetLocalPosition({x, caret_->LocalPosition().y});
  caret_->SetActive(IsFocused() && std::fmod((Time::Realtime() - caret_moved_) / kBlinkPeriod, 1.0) < 0.5);
}

void TextField::OnDisabled() {
  Control::OnDisabled();
  Unfocus();
}

void TextField::OnPointerClick(const PointerEvent& event) {
  if (!IsInteractable()) return;
  // The first tap leaves the caret at the end, where typing usually goes on.
  if (!IsFocused()) return Focus();

  const float x = ScreenToLocal(label_->ObjectRef(), event.position).x;
  std::size_t nearest = 0;
  for (std::size_t stop = 0; stop < text_.size();) {
    stop = NextStop(text_, stop);
    // On a tie the earlier stop wins. With stops at 0, 20 and 40, a tap at 26 picks 20.
    if (std::abs(CaretX(stop) - x) < std::abs(CaretX(nearest) - x)) nearest = stop;
  }
  MoveCaret(nearest);
}

}  // namespace tidemates
