/*
 * Checks two evaluators of textual conditions against one player whose numbers the fixture sets.
 * CheckCondition reads terms in braces joined by keywords and logs why a condition is malformed;
 * CheckConditionNew also takes terms without braces. Both give false for what they cannot read.
 */
#include "online/rules/business_rules.h"

#include "support/app_fixture.h"

namespace tidemates {
namespace {

class BusinessRulesTest : public AppTest {
 protected:
  // The hour's advance makes the time since install 3600 seconds.
  BusinessRulesTest() {
    App::Game()->SetGems(100);
    App::Game()->SetIAPPurchaseCount(1);
    App::Game()->SetIAPTotalPurchaseValue(4.5f);
    game.GetClock().Advance(1h);
  }
};

// "True or False and False" is read as (True or False) and False, so it is false; with "and"
// binding first it would be true. Names such as level come from the map passed in.
TEST_F(BusinessRulesTest, BracedConditionsRunLeftToRight) {
  for (const char* condition : {"{gems>=100} and !{payer}", "TRUE And !false", "True or (False and False)", "True)",
                                "{gems == 100} and {purchases!=0}", "{time_since_install==3600}", "{level<3}",
                                "{gems>=100} and {gems>=100} and {gems<101}", "{gems>200} or {gems>=100}"}) {
    EXPECT_TRUE(BusinessRules::CheckCondition(condition, {{"level", 2}})) << condition;
  }
  for (const char* condition : {"True or False and False", "False and !True or True", "{gems>100}", "{gems=100}"}) {
    EXPECT_FALSE(BusinessRules::CheckCondition(condition)) << condition;
  }
}

// An empty creation time counts as zero seconds ago.
TEST_F(BusinessRulesTest, APlayerWhoHasNeverSavedHasJustInstalled) {
  App::Game()->SetCreationTS("");
  EXPECT_FALSE(BusinessRules::CheckCondition("{time_since_install>=1}"));
  EXPECT_TRUE(BusinessRules::CheckCondition("{time_since_install<60}"));
}

TEST_F(BusinessRulesTest, AMalformedConditionIsFalseAndSaysWhy) {
  const std::pair<std::string, const char*> cases[] = {
      {"{tickets>5}", "Unknown grammar found at position 0 : '{tickets>5}'"},
      {"(True", "Expecting Closing Parenthesis"},
      {")", "Unexpected Closed Parenthesis"},
      {"True and", "Missing expression after operand"},
      {" ", "Empty expression"},
      {"Maybe", "Expected keyword (True, False, And, Or) but found maybe"},
      {"True or or True", "found an operator"},
      {"True or {gems>1", "is not closed"},
      {"True or {gems>x}", "not a whole number"},
      {std::string(100'000, '('), "nested too deeply"},
  };
  for (const auto& [condition, reason] : cases) {
    // Cleared per case, so an earlier reason cannot satisfy a later one.
    ClearLog();
    EXPECT_FALSE(BusinessRules::CheckCondition(condition)) << reason;
    EXPECT_TRUE(Logged(reason)) << reason;
  }
}

// The 4.5 spent compares as the whole number 4.
TEST_F(BusinessRulesTest, PlainConditions) {
  for (const char* condition : {"payer==False and gems<150", "default==1", "total_spent_USD==4", "{tickets<=2}",
                                "gems>500 or number_of_purchases>=1", "unknown!=1"}) {
    EXPECT_TRUE(BusinessRules::CheckConditionNew(condition)) << condition;
  }
  for (const char* condition :
       {"", "payer>0", "payer==maybe", "gems>0 or gems>0 and gems<0", "gems>0 and", "order==1"}) {
    EXPECT_FALSE(BusinessRules::CheckConditionNew(condition)) << condition;
  }
}

}  // namespace
}  // namespace tidemates
