/*
 * Compiles the text of one expression into stack instructions in a single pass, by precedence
 * climbing with one token of lookahead. The constructor reads the first token; after that each
 * parsing method takes the tokens it recognises and appends its code, so operands stand before the
 * call that uses them. What does not fit is thrown as a Mistake without file or line, since only a
 * piece of a line is known here. Compile moves the code out, so one object serves for one
 * expression.
 */
#include "tools/story/expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "story/runtime/library.h"
#include "tools/story/vocabulary.h"

namespace tidemates::script {
namespace {

using Tessel::OpCode;

// std::isalnum is undefined for a negative char, and the bytes of a character such as "é" are
// negative where char is signed, hence the cast.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

struct BinaryOperator {
  std::string_view symbol;
  const char* function;
  int precedence;
};

// Between `and` (2) and the comparisons (4): `not $a == $b` negates the comparison, while `not $a
// and $b` negates only `$a`.
constexpr int kNotPrecedence = 3;
constexpr BinaryOperator kBinaryOperators[] = {{"or", "Or", 1},
                                               {"xor", "Xor", 1},
                                               {"and", "And", 2},
                                               {"==", "EqualTo", 4},
                                               {"!=", "NotEqualTo", 4},
                                               {"<=", "LessThanOrEqualTo", 4},
                                               {">=", "GreaterThanOrEqualTo", 4},
                                               {"<", "LessThan", 4},
                                               {">", "GreaterThan", 4},
                                               {"+", "Add", 5},
                                               {"-", "Minus", 5},
                                               {"*", "Multiply", 6},
                                               {"/", "Divide", 6},
                                               {"%", "Modulo", 6}};

class ExpressionCompiler {
 public:
  explicit ExpressionCompiler(std::string_view source) : rest_(source) { Advance(); }

  Code Compile() {
    // Floor 0 is below every precedence in the table. Binary returns at the first token that is no
    // operator, so in `1 2` the `2` is left over and is reported.
    Binary(0);
    if (!token_.empty()) throw Mistake(Unexpected(token_));
    return std::move(code_);
  }

 private:
  // Needs a non-empty rest_, which Advance makes sure of. Counts bytes, for a text with both of
  // its quotes.
  std::size_t NextTokenLength() const {
    const char first = rest_.front();
    std::size_t end = 1;
    if (first == '"') {
      while (end < rest_.size() && rest_[end] != '"') end += rest_[end] == '\\' ? 2 : 1;
      // A backslash skips the character after it, so `"a\"b"` does not end at the inner quote. As
      // the last character it moves `end` past the size, hence `>=`.
      if (end >= rest_.size()) throw Mistake("a text lacks its closing quote");
      return end + 1;
    }
    // Numbers come this way too: digits are name characters and a dot goes on with the token, so
    // `1.5` is one token.
    if (first == '$' || IsNameCharacter(first)) {
      while (end < rest_.size() && (IsNameCharacter(rest_[end]) || rest_[end] == '.')) ++end;
      return end;
    }
    if ((static_cast<unsigned char>(first) & 0xc0) == 0xc0) {
      // The whole character, not its first byte.
      while (end < rest_.size() && (static_cast<unsigned char>(rest_[end]) & 0xc0) == 0x80) ++end;
      return end;
    }
    // A lone `=` or `!` becomes a token of one byte, which matches no operator and is reported as
    // unexpected.
    return std::string_view("=!<>").find(first) != std::string_view::npos && rest_.substr(1).starts_with('=') ? 2 : 1;
  }

  static std::string Unexpected(std::string_view token) {
    constexpr std::string_view kCurlyQuotes[] = {"\u201c", "\u201d", "\u2018", "\u2019", "\u00ab", "\u00bb"};
    if (std::ranges::find(kCurlyQuotes, token) == std::end(kCurlyQuotes)) {
      return fmt::format("unexpected '{}' in an expression", token);
    }
    return fmt::format("unexpected '{}' in an expression: a text stands between straight quotes, \"like this\"", token);
  }

  // Gives the token that it leaves behind.
  std::string_view Advance() {
    const std::string_view passed = token_;
    // Where only spaces are left the search gives npos, and remove_prefix must not go past the
    // end, hence the min.
    rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size()));
    token_ = rest_.substr(0, rest_.empty() ? 0 : NextTokenLength());
    rest_.remove_prefix(token_.size());
    return passed;
  }

  bool Accept(std::string_view wanted) {
    if (token_ != wanted) return false;
    Advance();
    return true;
  }

  void Expect(std::string_view wanted) {
    if (!Accept(wanted)) throw Mistake(fmt::format("expected '{}' in an expression", wanted));
  }

  // The argument count goes on top of the arguments: `1 + 2` gives push 1, push 2, push 2, call
  // Add.
  void EmitCall(std::string function, int arguments) {
    code_.push_back({OpCode::PushFloat, {static_cast<float>(arguments)}});
    code_.push_back({OpCode::CallFunc, {std::move(function)}});
  }

  // Reads operators that bind tighter than `floor`.
  void Binary(int floor) {
    Unary();
    for (;;) {
      const auto* found = std::ranges::find(kBinaryOperators, token_, &BinaryOperator::symbol);
      if (found == std::end(kBinaryOperators) || found->precedence <= floor) return;
      Advance();
      // An equal precedence stops the inner call, so operators group from the left: in `1 - 2 - 3`
      // it returns at the second `-`, and `1 - 2` is emitted first. In `1 + 2 * 3` it takes the
      // `*`, as 6 is above 5.
      Binary(found->precedence);
      EmitCall(found->function, 2);
    }
  }

  void Unary() {
    if (Accept("not")) {
      Binary(kNotPrecedence);
      return EmitCall("Not", 1);
    }
    if (!Accept("-")) return Primary();
    Unary();
    // A negative literal is one push: the tools that look for a variable's default read the push before its store.
    if (code_.back().Opcode != OpCode::PushFloat) return EmitCall("UnaryMinus", 1);
    // The last instruction is a PushFloat only after a plain number, bracketed or not, since a
    // call ends in CallFunc.
    code_.back().Operands = {-code_.back().Operands.front().FloatValue()};
  }

  void Primary() {
    const std::string_view token = Advance();
    if (token.empty()) throw Mistake("an expression ends too early");
    if (token == "(") {
      Binary(0);
      Expect(")");
    } else if (token == "true" || token == "false") {
      code_.push_back({OpCode::PushBool, {token == "true"}});
    } else if (token == "null") {
      code_.push_back({OpCode::PushNull});
    } else if (token.starts_with('"')) {
      code_.push_back({OpCode::PushString, {Unquote(token)}});
    } else if (IsVariable(token)) {
      code_.push_back({OpCode::PushVariable, {std::string(token)}});
    } else if (const auto number = Tessel::ParseNumber(token)) {
      // `true`, `false` and `null` are names as well, so they are tested before the branch for
      // function names.
      code_.push_back({OpCode::PushFloat, {static_cast<float>(*number)}});
    } else if (IsName(token) && Accept("(")) {
      Call(token);
    } else {
      throw Mistake(Unexpected(token));
    }
  }

  // Starts after the opening bracket. A comma must be followed by an argument: in `f(1,)` Primary
  // meets the `)` and throws.
  void Call(std::string_view name) {
    const auto function = std::ranges::find(GameFunctions(), name, &GameFunction::name);
    if (function == GameFunctions().end()) throw Mistake(fmt::format("unknown function '{}'", name));
    int count = 0;
    for (; !Accept(")"); ++count) {
      if (count > 0) Expect(",");
      Binary(0);
    }
    if (function->parameters != Tessel::kAnyParameterCount && function->parameters != count) {
      throw Mistake(fmt::format("'{}' takes {} arguments, not {}", name, function->parameters, count));
    }
    EmitCall(std::string(name), count);
  }

  // Drops the outer quotes and each escaping backslash, and keeps the character after it as it is:
  // `\"` gives a quote, `\n` the letter n.
  static std::string Unquote(std::string_view quoted) {
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) text += quoted[quoted[i] == '\\' ? ++i : i];
    return text;
  }

  // Both views point into the caller's source, which has to outlive the compiler.
  std::string_view rest_;
  std::string_view token_;  // Empty at the end.
  Code code_;
};

}  // namespace

Code CompileExpression(std::string_view source) { return ExpressionCompiler(source).Compile(); }

bool IsName(std::string_view text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) == 0 &&
         std::ranges::all_of(text, IsNameCharacter);
}

// `$` alone is no variable, and neither is `$a.b`, though it is read as one token.
bool IsVariable(std::string_view text) { return text.starts_with('$') && IsName(text.substr(1)); }

}  // namespace tidemates::script
