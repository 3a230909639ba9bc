/*
 * Checks how the bracketed functions in a line pick a text by value and language, and how
 * LineTable uses them. A row is looked up by ID, its numbered placeholders are filled, and the
 * functions are expanded last, so a substitution can decide a plural form.
 */
#include "story/runtime/line_table.h"

#include <gtest/gtest.h>

#include "story/runtime/format_functions.h"

namespace tidemates::Tessel {
namespace {

TEST(FormatFunctions, ChooseByValueAndLanguage) {
  // Each row is language, input and result. In English 22 takes the ordinal form "two", hence
  // "22nd". An empty or unknown language falls to "other" even for 1, and {0} outside the brackets
  // is left as it stands.
  const char* const cases[][3] = {
      {"en", R"([plural "1" one="% apple" other="% apples"]!)", "1 apple!"},
      {"en", R"([ordinal "22" two="%nd" other="%th"] of [plural "1.5" other="%"])", "22nd of 1.5"},
      {"pl", R"([plural "3" few="few" other="other"])", "few"},
      {"", R"([plural "1" one="one" other="other"])", "other"},
      {"zz", R"([plural "1" one="one" other="other"])", "other"},
      {"en", R"({0} [ select "a" a = "\"100\%\" \n\\" ])", R"({0} "100%" \)"},
      {"en", R"([select "b" a="x"])", "<no replacement for b>"},
  };
  for (const auto& [locale, input, output] : cases) EXPECT_EQ(ExpandFormatFunctions(input, locale), output);
}

TEST(FormatFunctions, SayWhatIsWrong) {
  const char* const cases[][2] = {
      {"a [", "Unexpected end of line"},
      {"[5]", "Expected an identifier"},
      {"[sic]", "Invalid formatting function sic"},
      {"[select x]", "Expected a string"},
      {R"([select "a" a "b"])", "Expected a ="},
      {R"([select "a" 1="b"])", "Expected a ]"},
      {R"([select "a" a="1" a="2"])", "Duplicate value 'a'"},
      {R"([plural "x"])", "Error while pluralising"},
  };
  for (const auto& [input, message] : cases) {
    try {
      ExpandFormatFunctions(input, "en");
      ADD_FAILURE() << input;
    } catch (const FormatError& error) {
      // Only the start is compared, as the message may go on with details. The error also carries
      // the whole input line.
      EXPECT_TRUE(std::string_view(error.what()).starts_with(message)) << error.what();
      EXPECT_EQ(error.line, input);
    }
  }
}

TEST(LineTable, SubstitutesBeforeFormattingAndKeepsRowsBeforeADuplicate) {
  LineTable table;
  // The second row repeats the ID a and throws, so b is never reached while the first row stays.
  // With "3" and "Amy" that row becomes a plural of "3" and then "Amy, 3 keys".
  EXPECT_THROW(table.Add("text,file,id\n\"{1}, [plural \"\"{0}\"\" other=\"\"% keys\"\"]\",f,a\nagain,f,a\nlate,f,b\n"),
               InvalidArgument);
  EXPECT_EQ(table.TextFor({"a", {"3", "Amy"}}, "en"), "Amy, 3 keys");
  EXPECT_EQ(table.TextFor({"b"}, "en"), std::nullopt);
  // The function's result is returned as it is: its {0} is not filled again.
  EXPECT_EQ(table.TextFor({"a", {"3"}}, "en", [](const Line&, std::string) { return "{0}"; }), "{0}");
}

}  // namespace
}  // namespace tidemates::Tessel
