// A typeface: shapes text into glyphs and makes their pictures. All lengths are in ems, y up.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace tidemates {

class Font {
 public:
  // Outlines are kept as distances from their edge, which span this much from the outermost to the innermost value.
  static constexpr float kDistanceRange = 0.375f;

  struct ShapedGlyph {
    std::uint32_t id = 0;
    std::uint32_t byte = 0;  // where in the text it comes from
    float advance = 0;
    Vec2 offset{};
  };

  struct GlyphPicture {
    TexturePtr texture;  // null for a blank
    UvRect uv;
    Vec2 min{}, max{};  // from the pen
    bool colored = false;
  };

  // The font "fonts/<name>" of the resources, which stays loaded; null when there is none.
  static Font* Find(std::string_view name);

  Font(std::string name, std::string file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  bool Has(char32_t character) const;
  // Shapes the bytes from `begin` to `end` of UTF-8 text, left to right.
  std::vector<ShapedGlyph> Shape(std::string_view text, std::size_t begin, std::size_t end) const;
  const GlyphPicture& Picture(std::uint32_t glyph);

 private:
  GlyphPicture DrawOutline(std::uint32_t glyph);
  GlyphPicture DrawColored(std::uint32_t glyph);

  std::string name_;
  std::string file_;
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* shaper_ = nullptr;
  std::unordered_map<std::uint32_t, GlyphPicture> pictures_;
};

}  // namespace tidemates
