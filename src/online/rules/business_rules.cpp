/*
 * Decides whether the player meets a condition, by two separate routes. CheckCondition writes True
 * or False over each braced test, using the player's facts and the caller's parameters, and leaves
 * the remaining logic to BooleanLogicParser. CheckConditionNew removes spaces, splits the text at
 * its connectors and combines the terms itself. The helpers report bad input by throwing, and the
 * two entry points turn that into a logged false.
 */
#include "online/rules/business_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "online/rules/boolean_logic_parser.h"

namespace tidemates::BusinessRules {
namespace {

int ToInt(std::string_view text) {
  if (const std::optional<int> number = ParseInt(text)) return *number;
  throw DataError(fmt::format("\"{}\" is not a whole number", text));
}

bool ToFlag(std::string_view text) {
  if (const std::optional<bool> flag = ParseBool(text)) return *flag;
  throw DataError(fmt::format("\"{}\" is neither true nor false", text));
}

// Empty and unreadable text both become 0, but only the unreadable one is logged. An unreadable
// time therefore does not make the whole condition fail.
int StoredTime(const std::string& text) try { return text.empty() ? 0 : ToInt(text); } catch (const DataError& error) {
  Log::Error(error.what());
  return 0;
}

int SecondsSince(int time) { return static_cast<int>(NetworkTime::NowTS() - time); }

// Halves go to the even neighbour.
int TotalSpent() {
  // Clamping comes before rounding so that the result fits an int: a total of 3000000000 becomes
  // 2147483647.
  const double limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::lrint(std::clamp<double>(App::Game()->IAPTotalPurchaseValue(), -limit, limit)));
}

struct Fact {
  std::string_view name;
  // A function and not a value, so a fact is read from the game only when a condition asks for it.
  int (*read)();
};

constexpr Fact kBracedFacts[] = {
    {"gems", [] { return App::Game()->Gems(); }},
    {"purchases", [] { return App::Game()->IAPPurchaseCount(); }},
    {"sanloPurchases", [] { return App::Game()->SanloPaidPurchaseCount(); }},
    {"giftPurchases", [] { return App::Game()->GiftInboxCount(); }},
    {"time_since_install", GetTimeSinceInstall},
    {"time_last_purchase", GetTimeSinceLastPurchase},
};

// The names differ between the two forms: the purchase count is "purchases" in braces and
// "number_of_purchases" here.
constexpr Fact kPlainFacts[] = {
    {"gems", [] { return App::Game()->Gems(); }},
    {"tickets", [] { return App::Game()->Tickets(); }},
    {"time_since_install", GetTimeSinceInstall},
    {"time_last_purchase", GetTimeSinceLastPurchase},
    {"total_spent_USD", TotalSpent},
    {"number_of_purchases", [] { return App::Game()->IAPPurchaseCount(); }},
};

// "gems>=100" taken apart.
struct Test {
  std::string left;
  std::string_view op;
  std::string right;
};

// At the first of `operators` that the text holds.
std::optional<Test> SplitTest(std::string_view text, std::initializer_list<std::string_view> operators) {
  // The order of the list decides, not the place in the text, so two-character operators must
  // stand before their one-character beginnings. With ">" first, "gems>=100" would leave "=100" on
  // the right, which is no whole number.
  for (const std::string_view op : operators) {
    const std::size_t at = text.find(op);
    if (at != std::string_view::npos) return Test{Trim(text.substr(0, at)), op, Trim(text.substr(at + op.size()))};
  }
  return std::nullopt;
}

bool Compare(int fact, std::string_view op, int value) {
  if (op == "==") return fact == value;
  if (op == "!=") return fact != value;
  if (op == ">=") return fact >= value;
  if (op == "<=") return fact <= value;
  return op == ">" ? fact > value : fact < value;
}

// `test` has its braces.
bool CompareIntElement(std::string_view test, int element) {
  // The last character, the closing brace, is cut off so that the right side is a bare number. The
  // left side is not used, since the caller passes the fact's value. A test without an operator
  // gives false.
  const auto parts = SplitTest(test.substr(0, test.size() - 1), {"==", "!=", ">=", "<=", ">", "<"});
  return parts && Compare(element, parts->op, ToInt(parts->right));
}

// Each test of `key`, from its "{" to the next "}", becomes True or False, in one pass: a test that occurs again is
// evaluated again, to the same value.
std::string ReplaceIntConditions(std::string_view condition, std::string_view key, int value) {
  // The key has to follow the brace directly. With 120 gems, "{gems>=100} and {gems<50}" becomes
  // "True and False".
  const std::string opening = '{' + std::string(key);
  std::string replaced;
  std::size_t from = 0;
  for (std::size_t start = 0; (start = condition.find(opening, from)) != std::string_view::npos;) {
    const std::size_t end = condition.find('}', start);
    if (end == std::string_view::npos) {
      throw DataError("The test " + std::string(condition.substr(start)) + " is not closed");
    }
    replaced.append(condition.substr(from, start - from));
    replaced.append(FormatValue(CompareIntElement(condition.substr(start, end - start + 1), value)));
    // The search goes on behind the closing brace, so text already replaced is not scanned again.
    from = end + 1;
  }
  return replaced.append(condition.substr(from));
}

std::string ReplacePlayerFacts(std::string condition) {
  if (Contains(condition, "payer")) condition = ReplaceAll(condition, "{payer}", FormatValue(App::Game()->Payer()));
  for (const Fact& fact : kBracedFacts) {
    // The check for the name spares reading facts that the condition does not mention.
    if (Contains(condition, fact.name)) condition = ReplaceIntConditions(condition, fact.name, fact.read());
  }
  return condition;
}

std::optional<int> ReadPlainFact(std::string_view name) {
  const auto* fact = std::ranges::find(kPlainFacts, name, &Fact::name);
  return fact != std::end(kPlainFacts) ? std::optional(fact->read()) : std::nullopt;
}

bool EvaluateEquality(std::string_view key, std::string_view value) {
  if (key == "payer") return App::Game()->Payer() == ToFlag(value);
  if (key == "started_offer_purchased") return App::Game()->StarterOfferPurchased() == ToFlag(value);
  const std::optional<int> fact = ReadPlainFact(key);
  // An unknown key equals nothing, except "default", which equals any value.
  // EvaluateSingleCondition negates this for "!=", so there an unknown key gives true and
  // "default" gives false.
  return fact ? *fact == ToInt(value) : key == "default";
}

bool EvaluateComparison(std::string_view key, std::string_view value, std::string_view op) {
  // A name missing from the table counts as 0 in an ordered comparison.
  return Compare(ReadPlainFact(key).value_or(0), op, ToInt(value));
}

bool EvaluateSingleCondition(std::string part) {
  // Braces are dropped, so "{gems>=100}" reads the same as "gems>=100".
  std::erase_if(part, [](char letter) { return letter == '{' || letter == '}'; });
  const auto test = SplitTest(part, {"==", "!=", "<=", ">=", "<", ">"});
  if (!test) return false;
  if (test->op == "==") return EvaluateEquality(test->left, test->right);
  if (test->op == "!=") return !EvaluateEquality(test->left, test->right);
  return EvaluateComparison(test->left, test->right, test->op);
}

// Terms and connectors in turn. A connector counts even inside a word.
std::vector<std::string> SplitCondition(std::string_view condition) {
  // "payer==falseandgems<50" gives "payer==false", "and", "gems<50". Connectors are matched in
  // lower case, unlike the keywords of the braced form.
  std::vector<std::string> parts;
  std::string term;
  while (!condition.empty()) {
    const std::string_view connector = condition.starts_with("and") ? "and" : condition.starts_with("or") ? "or" : "";
    if (connector.empty()) {
      term += condition.front();
      condition.remove_prefix(1);
      continue;
    }
    if (!term.empty()) parts.push_back(std::exchange(term, {}));
    parts.emplace_back(connector);
    condition.remove_prefix(connector.size());
  }
  if (!term.empty()) parts.push_back(term);
  return parts;
}

bool EvaluateExpression(const std::vector<std::string>& parts) {
  if (parts.empty()) return false;
  // Terms and connectors alternate, so n terms need n - 1 connectors and the count is odd.
  // "gems<50and" gives two parts and is refused.
  if (parts.size() % 2 == 0) throw DataError("The condition lacks a term");
  bool value = EvaluateSingleCondition(parts.front());
  for (std::size_t i = 1; i < parts.size(); i += 2) {
    // Each term is evaluated even when the result is settled, so a bad number in a later term
    // still makes the whole condition false. With true, or, true, and, false, the value goes from
    // true to true to false.
    const bool term = EvaluateSingleCondition(parts[i + 1]);
    if (parts[i] == "and") value = value && term;
    if (parts[i] == "or") value = value || term;
  }
  return value;
}

}  // namespace

bool CheckCondition(std::string_view condition, const std::map<std::string, int>& int_params) try {
  std::string text = Trim(condition);
  // Without a game the player's tests keep their braces. Unless a parameter replaces them, the
  // tokenizer throws at "{" and the condition is false.
  if (App::Game()) text = ReplacePlayerFacts(text);
  // Parameters come after the player's facts, so one that shares a fact's name finds those tests
  // already replaced while a game exists.
  for (const auto& [name, value] : int_params) text = ReplaceIntConditions(text, name, value);
  return BooleanLogicParser::Parser(BooleanLogicParser::Tokenizer(text).Tokenize()).Parse();
} catch (const std::exception& error) {
  Log::Error(error.what());
  return false;
}

bool CheckConditionNew(std::string_view condition) try {
  // Spaces must go first, because SplitCondition would keep them inside the terms.
  return EvaluateExpression(SplitCondition(ReplaceAll(condition, " ", "")));
} catch (const std::exception& error) {
  Log::Error(error.what());
  return false;
}

int GetTimeSinceInstall() {
  const int created = StoredTime(App::Game()->CreationTS());
  return created == 0 ? 0 : SecondsSince(created);
}

int GetTimeSinceLastPurchase() { return SecondsSince(StoredTime(App::Game()->TimeLastPurchase())); }

}  // namespace tidemates::BusinessRules
