/*
 * Loads typefaces and turns their glyphs into textures. FreeType and HarfBuzz both read the same
 * file bytes, one to draw and the other to shape. Shaping yields glyph ids, which a caller hands
 * back to get a picture; that is drawn on first request and then kept. Outlines are rendered
 * large, turned into distance fields and packed into pages that all fonts share, while color
 * glyphs each get a texture of their own. Both kinds leave here measured in ems from the pen.
 */
#include "engine/text/font.h"

#include <fmt/format.h>
#include <ft2build.h>
#include <hb.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/text/distance_field.h"

namespace tidemates {
namespace {

constexpr int kPixelsPerEm = 64;
// Field pixels around a glyph, enough for distances to run out to 0: 0.375 * 64 / 2 = 12 on each
// side.
constexpr int kMargin = static_cast<int>(Font::kDistanceRange * kPixelsPerEm / 2);
constexpr int kPageSide = 1024;

FT_Library FreeType() {
  static const FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) throw std::runtime_error("FreeType does not start");
    return created;
  }();
  return library;
}

// Packs the outlines of all fonts into shared textures, row by row.
class GlyphPages {
 public:
  std::pair<TexturePtr, UvRect> Add(PixelSize size, std::span<const std::uint8_t> field) {
    // The row is settled before the page, since a new row may be what runs over the bottom. With
    // x_ at 800, a field 300 wide would end at 1100, past 1024, and goes to the next row. Nothing
    // here handles a field larger than a page; DrawOutline turns those away.
    if (x_ + size.width > kPageSide) StartRow(row_bottom_);
    if (!page_ || y_ + size.height > kPageSide) {
      page_ = Texture::CreateField({kPageSide, kPageSide});
      StartRow(0);
    }
    page_->WriteField({x_, y_, size.width, size.height}, field);
    const UvRect uv{Vec2(x_, y_) / float{kPageSide}, Vec2(x_ + size.width, y_ + size.height) / float{kPageSide}};
    x_ += size.width;
    row_bottom_ = std::max(row_bottom_, y_ + size.height);
    return {page_, uv};
  }

 private:
  void StartRow(int top) {
    x_ = 0;
    y_ = row_bottom_ = top;
  }

  TexturePtr page_;
  int x_ = 0, y_ = 0, row_bottom_ = 0;
};

// FreeType gives the bitmap's left and top edges from the pen, y up, so a margin moves the corner
// left and up. `size` includes the margins and must be in the same pixels as `pixels_per_em`.
void Place(Font::GlyphPicture& picture, FT_GlyphSlot slot, PixelSize size, int margin, float pixels_per_em) {
  const Vec2 top_left(slot->bitmap_left - margin, slot->bitmap_top + margin);
  picture.min = Vec2(top_left.x, top_left.y - size.height) / pixels_per_em;
  picture.max = Vec2(top_left.x + size.width, top_left.y) / pixels_per_em;
}

}  // namespace

Font* Font::Find(std::string_view name) {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  // Both spellings of a name thus share one entry.
  if (name.starts_with("fonts/")) name.remove_prefix(6);
  if (const auto found = fonts.find(name); found != fonts.end()) return found->second.get();
  const std::optional<Resource> file = Resources::Find(fmt::format("fonts/{}", name), ResourceKind::Font);
  auto font = file ? std::make_unique<Font>(std::string(name), file->Read()) : nullptr;
  // A missing font is stored as null, so the resources are searched once per name. A file that is
  // no font throws before this and leaves no entry.
  return fonts.emplace(name, std::move(font)).first->second.get();
}

Font::Font(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {
  // FreeType reads from these bytes for as long as the face lives and makes no copy, so `file_`
  // must not change afterwards.
  if (FT_New_Memory_Face(FreeType(), reinterpret_cast<const FT_Byte*>(file_.data()), static_cast<FT_Long>(file_.size()),
                         0, &face_) != 0) {
    throw std::runtime_error(fmt::format("fonts/{} is not a font", name_));
  }
  // Color fonts made of bitmaps cannot be scaled by FreeType, so their first size is taken. Others
  // are drawn at 64 * 3 = 192 pixels per em, the fine scale that DistanceField expects.
  if (FT_HAS_FIXED_SIZES(face_) && FT_HAS_COLOR(face_)) {
    FT_Select_Size(face_, 0);
  } else {
    FT_Set_Pixel_Sizes(face_, 0, kPixelsPerEm * kFieldOversampling);
  }
  hb_blob_t* blob =
      hb_blob_create(file_.data(), static_cast<unsigned>(file_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  shaper_ = hb_font_create(face);
  // The font holds a reference to the face and the face one to the blob, so the local ones can go.
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

Font::~Font() {
  hb_font_destroy(shaper_);
  FT_Done_Face(face_);
}

bool Font::Has(char32_t character) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(shaper_, character, &glyph);
}

std::vector<Font::ShapedGlyph> Font::Shape(std::string_view text, std::size_t begin, std::size_t end) const {
  const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
  // HarfBuzz gets the whole text with the range marked in it, so clusters count bytes from the
  // start of `text`, not from `begin`.
  hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                     static_cast<int>(end - begin));
  // Set before the guess, which fills in only what is still unset: script and language.
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer.get());
  // Without ligatures, text that is revealed letter by letter shows one letter a step.
  const hb_feature_t no_ligatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  hb_shape(shaper_, buffer.get(), &no_ligatures, 1);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
  // The shaper keeps its default scale of font units, so dividing by the units per em gives ems:
  // 500 of 1000 is 0.5.
  const auto em = static_cast<float>(hb_face_get_upem(hb_font_get_face(shaper_)));
  std::vector<ShapedGlyph> glyphs(count);
  for (unsigned i = 0; i < count; ++i) {
    glyphs[i] = {infos[i].codepoint, infos[i].cluster, places[i].x_advance / em,
                 Vec2(places[i].x_offset, places[i].y_offset) / em};
  }
  return glyphs;
}

const Font::GlyphPicture& Font::Picture(std::uint32_t glyph) {
  if (const auto found = pictures_.find(glyph); found != pictures_.end()) return found->second;
  // Blanks are kept too and not tried again. References handed out stay valid as the map grows.
  return pictures_[glyph] = FT_HAS_COLOR(face_) ? DrawColored(glyph) : DrawOutline(glyph);
}

Font::GlyphPicture Font::DrawOutline(std::uint32_t glyph) {
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  const FT_Bitmap& bitmap = face_->glyph->bitmap;
  // Rounds up to whole field pixels, then adds both margins: 100 fine pixels become 34 + 24 = 58.
  const auto padded = [](int fine) { return (fine + kFieldOversampling - 1) / kFieldOversampling + 2 * kMargin; };
  const PixelSize size{padded(bitmap.width), padded(bitmap.rows)};
  if (bitmap.width == 0 || bitmap.rows == 0 || std::max(size.width, size.height) > kPageSide) return {};
  const PixelSize fine{size.width * kFieldOversampling, size.height * kFieldOversampling};
  constexpr int kFineMargin = kMargin * kFieldOversampling;
  std::vector<std::uint8_t> coverage(fine.width * fine.height);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    // Rows are `pitch` bytes apart, which can be more than the width. The offset leaves the margin
    // clear above and to the left.
    std::copy_n(bitmap.buffer + y * bitmap.pitch, bitmap.width,
                &coverage[(y + kFineMargin) * fine.width + kFineMargin]);
  }

  static GlyphPages pages;
  GlyphPicture picture;
  std::tie(picture.texture, picture.uv) = pages.Add(size, DistanceField(coverage, size, 2 * kMargin));
  Place(picture, face_->glyph, fine, kFineMargin, kPixelsPerEm * kFieldOversampling);
  return picture;
}

Font::GlyphPicture Font::DrawColored(std::uint32_t glyph) {
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR) != 0) return {};
  const FT_Bitmap& bitmap = face_->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return {};
  Pixels pixels({static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)});
  for (int y = 0; y < pixels.Height(); ++y) {
    const std::uint8_t* bgra = bitmap.buffer + y * bitmap.pitch;
    // FreeType's color bitmaps are BGRA with alpha multiplied in; the channels are swapped here
    // and the alpha divided out below.
    for (int x = 0; x < pixels.Width(); ++x, bgra += 4) pixels.At(x, y) = {bgra[2], bgra[1], bgra[0], bgra[3]};
  }
  pixels.Unpremultiply();
  GlyphPicture picture;
  // Needs the size of `pixels`, so it comes before they are moved away.
  Place(picture, face_->glyph, pixels.Size(), 0, face_->size->metrics.y_ppem);
  picture.texture = Texture::FromPixels(std::move(pixels), name_);
  picture.colored = true;
  return picture;
}

}  // namespace tidemates
