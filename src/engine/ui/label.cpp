/*
 * Turns a string into textured quads in stages: Glyphs shapes the text, Layout places the glyphs
 * in the object's rectangle, and BuildMesh looks up their pictures and emits the quads. The stages
 * share cache_, where a change of text or style discards everything and a change of box discards
 * the layout and pictures. Layout calls Glyphs first, so callers that need both can ask for the
 * layout alone.
 */
#include "engine/ui/label.h"

#include <limits>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

constexpr float kEndless = std::numeric_limits<float>::infinity();
// How far a made-up italic leans, across a unit of height.
constexpr float kSlant = 0.2f;

}  // namespace

REGISTER_COMPONENT(Label);

void Label::Describe(Schema<Label>& schema) {
  schema.Base<Graphic>();
  schema.Field("text", &Label::text_);
  schema.Field("font", &Label::style_, &TextStyle::font);
  schema.Field("fontSize", &Label::style_, &TextStyle::size);
  schema.Field("bold", &Label::style_, &TextStyle::bold);
  schema.Field("italic", &Label::style_, &TextStyle::italic);
  schema.Field("richText", &Label::style_, &TextStyle::rich);
  schema.Field("letterSpacing", &Label::style_, &TextStyle::letter_spacing);
  schema.Field("minFontSize", &Label::min_font_size_);
  schema.Field("align", &Label::align_);
  schema.Field("valign", &Label::valign_);
  schema.Field("wrap", &Label::wrap_);
  schema.Field("ellipsis", &Label::ellipsis_);
  schema.Field("lineSpacing", &Label::line_spacing_);
  schema.Field("outline", &Label::outline_);
  schema.Field("outlineColor", &Label::outline_color_);
  schema.Field("maxVisibleCharacters", &Label::max_visible_characters_);
}

std::string Label::PlainText() const { return style_.rich ? StripTags(text_) : text_; }

int Label::CharacterCount() const { return static_cast<int>(Utf8Length(PlainText())); }

void Label::SetOutline(float width, Color color) {
  Change(outline_, width);
  Change(outline_color_, color);
}

const std::vector<TextGlyph>& Label::Glyphs() const {
  if (cache_.text != text_ || cache_.style != style_) {
    // Noted first, so that an unknown font is reported once and not on every frame.
    cache_ = {};
    cache_.text = text_;
    cache_.style = style_;
    if (!text_.empty()) cache_.glyphs = ShapeText(text_, style_);
  }
  return cache_.glyphs;
}

const TextLayout& Label::Layout() const {
  const std::vector<TextGlyph>& glyphs = Glyphs();
  const TextBox box{
      .size = ObjectRef().Size(),
      .align = Vec2(static_cast<int>(align_), static_cast<int>(valign_)) / 2.0f,
      .wrap = wrap_,
      .ellipsis = ellipsis_,
      .line_spacing = line_spacing_,
      .min_scale = min_font_size_ > 0 ? min_font_size_ / style_.size : 1,
  };
  if (cache_.box != box) {
    cache_.box = box;
    cache_.layout = LayOutText(glyphs, box);
    cache_.pictures.clear();
  }
  return cache_.layout;
}

float Label::CaretX(int index) const {
  const TextLayout& layout = Layout();
  const Rect& rect = ObjectRef().LocalRect();
  float x = rect.min.x + (rect.Width() - layout.size.x) * cache_.box->align.x;
  for (const TextGlyph& glyph : cache_.glyphs) {
    if (glyph.character < index) x += glyph.advance * layout.scale;
  }
  return x;
}

float Label::PreferredWidth() const { return MeasureText(Glyphs(), kEndless, line_spacing_).x; }

float Label::PreferredHeight(float width) const {
  return MeasureText(Glyphs(), wrap_ ? width : kEndless, line_spacing_).y;
}

void Label::BuildMesh(Mesh& mesh) const {
  if (Alpha() <= 0) return;
  const TextLayout& layout = Layout();
  if (cache_.pictures.empty()) {
    for (const TextGlyph& glyph : layout.glyphs) cache_.pictures.push_back(&glyph.font->Picture(glyph.id));
  }
  if (outline_ > 0) AddGlyphs(mesh, /*as_outline=*/true);
  AddGlyphs(mesh, /*as_outline=*/false);
}

void Label::AddGlyphs(Mesh& mesh, bool as_outline) const {
  const Rect& rect = ObjectRef().LocalRect();
  const Vec2 top_left(rect.min.x, rect.max.y);
  const Color fade = Color::White().WithAlpha(Alpha());
  const Rgba own_color = ToRgba(as_outline ? outline_color_ * fade : GetColor());
  for (std::size_t i = 0; i < cache_.pictures.size(); ++i) {
    const TextGlyph& glyph = cache_.layout.glyphs[i];
    const Font::GlyphPicture& picture = *cache_.pictures[i];
    if (glyph.character >= max_visible_characters_) break;
    if (!picture.texture || (picture.colored && as_outline)) continue;

    const Rgba color = picture.colored              ? ToRgba(fade)
                       : glyph.color && !as_outline ? ToRgba(ToColor(*glyph.color) * fade)
                                                    : own_color;
    const Vec2 pen = top_left + glyph.position;
    mesh.Use(picture.texture, GetMaterial());
    const std::span<Vertex> quad =
        mesh.AddRect({pen + picture.min * glyph.size, pen + picture.max * glyph.size}, color, picture.uv);
    if (picture.colored) continue;
    const float per_unit = 1 / (glyph.size * Font::kDistanceRange);
    for (Vertex& vertex : quad) {
      vertex.cut = Vertex::Cut::Glyph;
      vertex.local = (vertex.position - pen) * per_unit;
      vertex.half_size.x = per_unit;
      vertex.radius = as_outline ? outline_ * per_unit : 0;
      if (glyph.slanted) vertex.position.x += (vertex.position.y - pen.y) * kSlant;
    }
  }
}

}  // namespace tidemates
