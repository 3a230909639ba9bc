/*
 * Checks the way from marked-up text to placed glyphs: tags are read and removed, characters are
 * shaped into glyphs with a font, size and colour, and the glyphs are broken into lines within a
 * box. Expected widths are measured with the same fonts, so the tests do not depend on their exact
 * metrics.
 */
#include <gtest/gtest.h>

#include "engine/text/text_layout.h"

namespace tidemates {
namespace {

TextLayout LayOut(std::string_view text, TextBox box) { return LayOutText(ShapeText(text, {}), box); }

// The limit is far wider than any text here, so nothing wraps and the result is the width of a
// single line.
float WidthOf(std::string_view text) { return MeasureText(ShapeText(text, {}), 1e6f, 1).x; }

TEST(RichText, StripsTagsAndKeepsOtherBrackets) {
  // Something in angle brackets is a tag only if its name is known and its value can be used.
  // Otherwise it stays as text, like a colour called "nothing". A closing tag without an opening
  // one is still removed.
  const std::pair<const char*, const char*> cases[] = {
      {"<b>a</b><I>b</I><br>c", "ab\nc"},
      {"<size=28>a</size=28><color=\"#ff000080\">b", "ab"},
      {"</b></color>a", "a"},
      {"1 < 2 > 0 <3", "1 < 2 > 0 <3"},
      {"<wait><color=nothing><size=-999>", "<wait><color=nothing><size=-999>"},
      {"<<b>a", "<a"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(StripTags(text), plain);
  EXPECT_EQ(CountVisibleCharacters("<b>é</b> 🌊"), 3);
}

TEST(RichText, NestsStyles) {
  // Closing the inner colour brings back the red, and closing the size brings back 40 from 20. The
  // bold tag is left open, so the last letter is still bold.
  const auto glyphs = ShapeText("<color=red>a<size=50%><color=#00ff0080><b>b</color></size>c", {.size = 40});
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[1].color, (Rgba{0, 255, 0, 128}));
  EXPECT_EQ(glyphs[1].size, 20);
  EXPECT_EQ(glyphs[2].color, (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(glyphs[2].size, 40);
  EXPECT_EQ(glyphs[0].font->Name(), "body");
  EXPECT_EQ(glyphs[2].font->Name(), "body_bold");
}

TEST(TextShaping, JoinsEmojiSequencesAndSurvivesBrokenUtf8) {
  for (const char* emoji : {"🌊", "❤️", "👍🏽", "👩‍🚀"}) {
    const auto glyphs = ShapeText(emoji, {.font = "title"});
    EXPECT_EQ(glyphs.front().font->Name(), "emoji") << emoji;
    // A sequence joined into one picture is as wide as a single emoji; if it fell apart into
    // several glyphs, it would be wider.
    EXPECT_NEAR(WidthOf(emoji), WidthOf("🌊"), 0.1f) << emoji;
  }
  // The stray byte and the cut-off character give one glyph each, so the text keeps three.
  EXPECT_EQ(ShapeText("a\xff\xc3", {}).size(), 3u);
  EXPECT_THROW(ShapeText("a", {.font = "nothing"}), std::runtime_error);
}

TEST(TextLayout, WrapsBetweenWordsAndSplitsOnlyWhatCannotFit) {
  const float width = WidthOf("one two");
  EXPECT_EQ(LayOut("one two", {.size = {width, 500}}).line_count, 1);
  // One unit too narrow, so the line breaks at the space. The width is then that of the wider
  // word, without the space.
  EXPECT_EQ(LayOut("one two", {.size = {width - 1, 500}}).size.x, std::max(WidthOf("one"), WidthOf("two")));
  EXPECT_EQ(LayOut("one two", {.size = {10, 500}, .wrap = false}).line_count, 1);
  EXPECT_EQ(LayOut("one\n\ntwo", {.size = {500, 500}}).line_count, 3);
  EXPECT_LE(LayOut("unbreakable", {.size = {60, 500}}).size.x, 60);
  // Even a box without any width takes one character a line, which keeps the layout from going on
  // for ever.
  EXPECT_EQ(LayOut("abc", {.size = {0, 0}}).line_count, 3);
}

TEST(TextLayout, ShrinksToFitAndThenCuts) {
  const float width = WidthOf("Congratulations");
  const TextLayout shrunk = LayOut("Congratulations", {.size = {width * 0.7f, 500}, .min_scale = 0.5f});
  EXPECT_EQ(shrunk.line_count, 1);
  EXPECT_NEAR(shrunk.scale, 0.7f, 0.02f);

  const TextLayout cut =
      LayOut("a long line that goes on and on", {.size = {100, 40}, .ellipsis = true, .min_scale = 0.9f});
  // The smallest allowed scale is not enough here, so the layout stops shrinking at 0.9, keeps the
  // one line that fits the height, and ends it with an ellipsis.
  EXPECT_EQ(cut.scale, 0.9f);
  EXPECT_EQ(cut.line_count, 1);
  EXPECT_LE(cut.size.x, 100.1f);
  EXPECT_EQ(cut.glyphs.back().id, ShapeText("…", {}).front().id);
}

}  // namespace
}  // namespace tidemates
