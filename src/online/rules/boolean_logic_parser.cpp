/*
 * Cuts a condition into tokens and evaluates them while parsing, without building a tree.
 * ParseChain takes an optional "!" and runs through the operators, while ParseBoolean reads one
 * operand and calls ParseChain again for parentheses and inner negations. Both advance the same
 * position_.
 */
#include "online/rules/boolean_logic_parser.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

namespace tidemates::BooleanLogicParser {
namespace {

// Conditions come from remote records, which must not be able to exhaust the stack.
constexpr int kMaxDepth = 256;

}  // namespace

std::vector<Token> Tokenizer::Tokenize() {
  std::vector<Token> tokens;
  while (position_ < text_.size()) {
    // The cast matters for bytes above 127, since std::isalpha is undefined for negative values.
    const auto next = static_cast<unsigned char>(text_[position_]);
    if (std::isalpha(next) != 0) {
      tokens.push_back(ReadKeyword());
      // ReadKeyword already stands behind the word; the increment below would swallow the ")" of
      // "true)".
      continue;
    }
    if (next == '(') {
      tokens.push_back(Token::OpenParenthesisToken);
    } else if (next == ')') {
      tokens.push_back(Token::ClosedParenthesisToken);
    } else if (next == '!') {
      tokens.push_back(Token::NegationToken);
    } else if (std::isspace(next) == 0) {
      throw SyntaxError(fmt::format("Unknown grammar found at position {} : '{}'", position_, text_.substr(position_)));
    }
    ++position_;
  }
  return tokens;
}

Token Tokenizer::ReadKeyword() {
  std::string word;
  for (; position_ < text_.size(); ++position_) {
    const auto letter = static_cast<unsigned char>(text_[position_]);
    if (std::isalpha(letter) == 0) break;
    word += static_cast<char>(std::tolower(letter));
  }
  if (word == "true") return Token::TrueToken;
  if (word == "false") return Token::FalseToken;
  if (word == "and") return Token::AndToken;
  if (word == "or") return Token::OrToken;
  throw SyntaxError("Expected keyword (True, False, And, Or) but found " + word);
}

bool Parser::Accept(Token token) {
  if (!At(token)) return false;
  ++position_;
  return true;
}

bool Parser::ParseChain(int depth) {
  if (AtEnd()) throw SyntaxError("Empty expression");
  // Parse starts at 0, so depth 256 still passes and 257 throws.
  if (depth > kMaxDepth) throw SyntaxError("Expression is nested too deeply");

  const bool negated = Accept(Token::NegationToken);
  // Comparing with the flag flips the value when "!" was read, and touches the first operand
  // alone: "!false and false" is true and false, which gives false.
  bool value = ParseBoolean(depth) != negated;
  while (At(Token::AndToken) || At(Token::OrToken)) {
    const bool is_and = tokens_[position_++] == Token::AndToken;
    if (AtEnd()) throw SyntaxError("Missing expression after operand");
    // The operand is parsed before it is combined, because a short-circuit would leave its tokens
    // unread.
    const bool operand = ParseBoolean(depth);
    value = is_and ? value && operand : value || operand;
  }
  return value;
}

bool Parser::ParseBoolean(int depth) {
  if (Accept(Token::TrueToken)) return true;
  if (Accept(Token::FalseToken)) return false;
  if (Accept(Token::OpenParenthesisToken)) {
    const bool value = ParseChain(depth + 1);
    if (!Accept(Token::ClosedParenthesisToken)) throw SyntaxError("Expecting Closing Parenthesis");
    return value;
  }
  if (At(Token::ClosedParenthesisToken)) throw SyntaxError("Unexpected Closed Parenthesis");
  if (At(Token::AndToken) || At(Token::OrToken)) throw SyntaxError("Expected a value but found an operator");
  // What is left is "!" or the end of the tokens. ParseChain handles the first and throws on the
  // second, and the added depth makes a long run of "!" count towards the limit.
  return ParseChain(depth + 1);
}

}  // namespace tidemates::BooleanLogicParser
