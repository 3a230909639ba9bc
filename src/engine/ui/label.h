// Text in a rectangle, with the tags of engine/text/rich_text.h. Centred both ways and wrapping unless told otherwise.
//
//   <Label text="Hello <b>you</b>" font="title" fontSize="40" align="left" valign="top" minFontSize="24"/>
#pragma once

#include <climits>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace tidemates {

enum class TextAlign { Left, Center, Right };
ENUM_NAMES(TextAlign, Left, Center, Right)
enum class VerticalAlign { Top, Middle, Bottom };
ENUM_NAMES(VerticalAlign, Top, Middle, Bottom)

class Label : public Graphic {
 public:
  static constexpr int kAllCharacters = INT_MAX;

  static void Describe(Schema<Label>& schema);

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) { Change(text_, std::string(text)); }
  // Without the tags.
  std::string PlainText() const;
  // Off for text that a player typed.
  void SetRichText(bool rich) { Change(style_.rich, rich); }

  // "title", "body", "body_bold" or "body_italic".
  const std::string& FontName() const { return style_.font; }
  void SetFont(std::string name) { Change(style_.font, std::move(name)); }
  float FontSize() const { return style_.size; }
  void SetFontSize(float size) { Change(style_.size, size); }
  // Above 0, text that does not fit shrinks down to this size.
  void SetMinFontSize(float size) { Change(min_font_size_, size); }
  void SetBold(bool bold) { Change(style_.bold, bold); }
  void SetItalic(bool italic) { Change(style_.italic, italic); }
  void SetAlign(TextAlign align) { Change(align_, align); }
  void SetVerticalAlign(VerticalAlign align) { Change(valign_, align); }
  void SetWrap(bool wrap) { Change(wrap_, wrap); }
  // Cuts what still does not fit; otherwise it runs over the rectangle.
  void SetEllipsis(bool ellipsis) { Change(ellipsis_, ellipsis); }
  // Up to about a sixth of the font size.
  void SetOutline(float width, Color color);

  // Code points, without the tags. Hiding the later ones leaves the layout as it is.
  int CharacterCount() const;
  int MaxVisibleCharacters() const { return max_visible_characters_; }
  void SetMaxVisibleCharacters(int count) { Change(max_visible_characters_, count); }

  // The lines as they lie in the present rectangle.
  const TextLayout& Layout() const;
  // In local units, the place before the character at `index` of a text of one line.
  float CaretX(int index) const;

  float PreferredWidth() const override;
  float PreferredHeight(float width) const override;
  void BuildMesh(Mesh& mesh) const override;

 private:
  // Each step's result with what it was made from. Fields may be written directly, so they are compared, not flagged.
  struct Cache {
    std::string text;
    TextStyle style;
    std::vector<TextGlyph> glyphs;
    std::optional<TextBox> box;
    TextLayout layout;
    std::vector<const Font::GlyphPicture*> pictures;
  };

  const std::vector<TextGlyph>& Glyphs() const;
  void AddGlyphs(Mesh& mesh, bool as_outline) const;

  std::string text_;
  TextStyle style_;
  float min_font_size_ = 0;
  TextAlign align_ = TextAlign::Center;
  VerticalAlign valign_ = VerticalAlign::Middle;
  bool wrap_ = true;
  bool ellipsis_ = false;
  float line_spacing_ = 1;
  float outline_ = 0;
  Color outline_color_ = Color::Black();
  int max_visible_characters_ = kAllCharacters;
  mutable Cache cache_;
};

}  // namespace tidemates
