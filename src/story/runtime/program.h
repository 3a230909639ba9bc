// A compiled story: named nodes of instructions for the virtual machine, and the asset that ships one with its texts.
// These are plain values; tesselkit.proto is their stored form. `unknownFields` carries what a newer compiler wrote.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/ordered_map.h"

namespace tidemates::Tessel {

// Operands in brackets are optional. A count is a float operand: the number of values to pop as substitutions.
enum class OpCode : std::int32_t {
  JumpTo,         // label
  Jump,           // to the label on top of the stack
  RunLine,        // line id, [count]
  RunCommand,     // text, [count]
  AddOption,      // line id, destination, [count]
  ShowOptions,    // the chosen destination is pushed
  PushString,     // text
  PushFloat,      // number
  PushBool,       // truth value
  PushNull,       //
  JumpIfFalse,    // label; the tested value stays on the stack
  Pop,            //
  CallFunc,       // name; pops the argument count, then the arguments
  PushVariable,   // name
  StoreVariable,  // name; the value stays on the stack
  Stop,           //
  RunNode,        // [name], else the text on top of the stack
};

struct Operand {
  enum class ValueOneofCase { None, StringValue, BoolValue, FloatValue };

  Operand() = default;
  Operand(std::string text) : value(std::move(text)) {}
  Operand(const char* text) : value(std::string(text)) {}
  Operand(bool truth) : value(truth) {}
  Operand(float number) : value(number) {}

  ValueOneofCase ValueCase() const { return static_cast<ValueOneofCase>(value.index()); }
  // Another case reads as "", false or 0.
  const std::string& StringValue() const { return As<std::string>(); }
  bool BoolValue() const { return As<bool>(); }
  float FloatValue() const { return As<float>(); }
  bool operator==(const Operand&) const = default;

  std::variant<std::monostate, std::string, bool, float> value;
  std::string unknownFields;

 private:
  template <class T>
  const T& As() const {
    static const T kZero{};
    const T* held = std::get_if<T>(&value);
    return held ? *held : kZero;
  }
};

struct Instruction {
  OpCode Opcode = OpCode::JumpTo;
  std::vector<Operand> Operands = {};
  std::string unknownFields = {};

  bool operator==(const Instruction&) const = default;
};

struct Node {
  std::string Name;
  std::vector<Instruction> Instructions = {};
  OrderedMap<std::string, std::int32_t> Labels = {};  // To an index into Instructions.
  std::vector<std::string> Tags = {};
  std::string SourceTextStringID = {};
  std::string unknownFields = {};

  bool operator==(const Node&) const = default;
};

struct Program {
  std::string Name;
  OrderedMap<std::string, Node> Nodes;  // In stored order.
  std::string unknownFields;

  static Program Parse(std::string_view bytes);  // Throws DecodeError.
  std::string Serialize() const;
  // Takes over the other's name, if it has one, and its nodes, replacing those of the same name.
  void MergeFrom(const Program& other);
  // A nameless program with the nodes of all. Throws when two share a node name.
  static Program Combine(std::span<const Program> programs);

  const std::vector<std::string>& GetTagsForNode(const std::string& name) const;
  bool operator==(const Program&) const = default;
};

}  // namespace tidemates::Tessel

namespace tidemates {

struct TesselTranslation {
  std::string languageName;
  std::string text;  // A line table.
};

// What the build makes of a .story file.
struct TesselProgram {
  std::string compiledProgram;              // The bytes of a Tessel::Program.
  std::string baseLocalisationStringTable;  // A line table.
  std::string baseLocalizationId = {};
  std::vector<TesselTranslation> localizations = {};

  static TesselProgram Parse(std::string_view bytes);  // Throws Tessel::DecodeError.
  std::string Serialize() const;

  Tessel::Program GetProgram() const { return Tessel::Program::Parse(compiledProgram); }
  // The translation into `language` if there is one and it is not empty, else the base table.
  const std::string& StringTableFor(std::string_view language) const;
};

}  // namespace tidemates
