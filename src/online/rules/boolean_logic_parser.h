// Evaluates texts of true, false, and, or, "!" and parentheses. The two operators have no precedence: a chain runs left
// to right. After an operator, "!" also groups the rest of the chain: A and !B or C is A and ((!B) or C).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace tidemates::BooleanLogicParser {

struct SyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Token {
  AndToken,
  OrToken,
  TrueToken,
  FalseToken,
  OpenParenthesisToken,
  ClosedParenthesisToken,
  NegationToken
};

class Tokenizer {
 public:
  // `text` outlives the tokenizer.
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // Throws SyntaxError.
  std::vector<Token> Tokenize();

 private:
  Token ReadKeyword();

  std::string_view text_;
  std::size_t position_ = 0;
};

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // The value of the first complete chain; tokens after it are ignored. Throws SyntaxError.
  bool Parse() { return ParseChain(0); }

 private:
  bool ParseChain(int depth);
  bool ParseBoolean(int depth);
  bool AtEnd() const { return position_ == tokens_.size(); }
  bool At(Token token) const { return !AtEnd() && tokens_[position_] == token; }
  bool Accept(Token token);

  std::vector<Token> tokens_;
  std::size_t position_ = 0;
};

}  // namespace tidemates::BooleanLogicParser
