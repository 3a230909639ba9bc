/*
 * Converts compiled stories between protobuf bytes and the plain structs, and merges, combines and
 * queries them. Parsing decodes a whole message, then the Read functions move down from node to
 * instruction to operand; Serialize takes the same path through the Write functions. At each of
 * these levels, fields that the schema does not know are kept as bytes and merged back on writing.
 * The asset at the end wraps a compiled program with its line tables.
 */
#include "story/runtime/program.h"

#include <algorithm>

#include "story/runtime/errors.h"
#include "tesselkit.pb.h"

namespace wire = ::Tessel;

namespace tidemates::Tessel {
namespace {

template <class Message>
Message Decode(std::string_view bytes, const std::string& what) {
  Message message;
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    throw DecodeError("The bytes are not a " + what + ".");
  }
  return message;
}

// Each Read clears the fields that it knows. What is left of the message is its unknown fields.

Operand Read(wire::Operand& stored) {
  // The three cases share a oneof, so at most one applies. With none set the value stays
  // monostate, and Write then stores no value either.
  Operand operand;
  if (stored.has_string_value()) operand.value = stored.string_value();
  if (stored.has_bool_value()) operand.value = stored.bool_value();
  if (stored.has_float_value()) operand.value = stored.float_value();
  stored.clear_value();
  operand.unknownFields = stored.SerializeAsString();
  return operand;
}

Instruction Read(wire::Instruction& stored) {
  // The number is cast unchanged here and in Write, so OpCode must keep the same numbering as the
  // wire enum.
  Instruction instruction{static_cast<OpCode>(stored.opcode())};
  for (auto& operand : *stored.mutable_operands()) instruction.Operands.push_back(Read(operand));
  stored.clear_opcode();
  stored.clear_operands();
  instruction.unknownFields = stored.SerializeAsString();
  return instruction;
}

Node Read(wire::Node& stored) {
  Node node{.Name = stored.name(),
            .Tags = {stored.tags().begin(), stored.tags().end()},
            .SourceTextStringID = stored.sourcetextstringid()};
  for (auto& instruction : *stored.mutable_instructions()) node.Instructions.push_back(Read(instruction));
  // When a label is stored twice, the later index wins.
  for (const auto& label : stored.labels()) node.Labels[label.key()] = label.value();
  // Every field read above must be cleared before serializing. One left behind would land in
  // unknownFields, and Write would then add it a second time: a forgotten tag list would double
  // with each round trip. A field newly added to Node needs its own clear here.
  stored.clear_name();
  stored.clear_instructions();
  stored.clear_labels();
  stored.clear_tags();
  stored.clear_sourcetextstringid();
  node.unknownFields = stored.SerializeAsString();
  return node;
}

void Write(const Operand& operand, wire::Operand& stored) {
  if (const auto* text = std::get_if<std::string>(&operand.value)) stored.set_string_value(*text);
  if (const auto* truth = std::get_if<bool>(&operand.value)) stored.set_bool_value(*truth);
  if (const auto* number = std::get_if<float>(&operand.value)) stored.set_float_value(*number);
  // Merging adds to the message instead of replacing it, so the fields set above survive.
  stored.MergeFromString(operand.unknownFields);
}

void Write(const Instruction& instruction, wire::Instruction& stored) {
  stored.set_opcode(static_cast<wire::Instruction::OpCode>(instruction.Opcode));
  for (const Operand& operand : instruction.Operands) Write(operand, *stored.add_operands());
  stored.MergeFromString(instruction.unknownFields);
}

void Write(const Node& node, wire::Node& stored) {
  stored.set_name(node.Name);
  for (const Instruction& instruction : node.Instructions) Write(instruction, *stored.add_instructions());
  for (const auto& [label, index] : node.Labels) {
    auto* entry = stored.add_labels();
    entry->set_key(label);
    entry->set_value(index);
  }
  for (const std::string& tag : node.Tags) stored.add_tags(tag);
  stored.set_sourcetextstringid(node.SourceTextStringID);
  stored.MergeFromString(node.unknownFields);
}

}  // namespace

Program Program::Parse(std::string_view bytes) {
  // Not const, because Read empties the message as it goes.
  auto stored = Decode<wire::Program>(bytes, "story program");
  Program program{stored.name()};
  // Keyed by the entry's key, not the node's own name. A later entry replaces an earlier one with
  // the same key, which MergeFrom relies on.
  for (auto& entry : *stored.mutable_nodes()) program.Nodes[entry.key()] = Read(*entry.mutable_value());
  stored.clear_name();
  stored.clear_nodes();
  program.unknownFields = stored.SerializeAsString();
  return program;
}

std::string Program::Serialize() const {
  wire::Program stored;
  stored.set_name(Name);
  for (const auto& [key, node] : Nodes) {
    auto* entry = stored.add_nodes();
    entry->set_key(key);
    Write(node, *entry->mutable_value());
  }
  stored.MergeFromString(unknownFields);
  return stored.SerializeAsString();
}

// Protobuf reads two joined messages as one merged message: a later single field wins and repeated
// ones are appended. Nodes A and B here with B and C from the other thus give A, B and C, with B
// from the other. The unknown fields merge by the same rule.
void Program::MergeFrom(const Program& other) { *this = Parse(Serialize() + other.Serialize()); }

Program Program::Combine(std::span<const Program> programs) {
  if (programs.empty()) throw InvalidArgument("At least one program must be provided.");
  // Only nodes are carried over; the name and the unknown fields of the program level stay empty.
  Program combined;
  for (const Program& program : programs) {
    for (const auto& [key, node] : program.Nodes) {
      // Checked before the assignment below, which would silently replace the node. An empty
      // program in the list adds nothing.
      if (combined.Nodes.contains(key)) throw InvalidOperation("This program already contains a node named " + key);
      combined.Nodes[key] = node;
    }
  }
  return combined;
}

const std::vector<std::string>& Program::GetTagsForNode(const std::string& name) const {
  const auto found = Nodes.find(name);
  if (found == Nodes.end()) throw InvalidArgument("No node named " + name);
  return found->second.Tags;
}

}  // namespace tidemates::Tessel

namespace tidemates {

// The compiled program stays as bytes, so damage inside it shows only when GetProgram parses it.
// Unlike the structs above, the asset keeps no unknown fields, and a round trip drops them.
TesselProgram TesselProgram::Parse(std::string_view bytes) {
  const auto stored = Tessel::Decode<wire::ProgramAsset>(bytes, "story asset");
  TesselProgram asset{stored.compiledprogram(), stored.baselocalisationstringtable(), stored.baselocalizationid()};
  for (const auto& entry : stored.localizations()) asset.localizations.push_back({entry.languagename(), entry.text()});
  return asset;
}

std::string TesselProgram::Serialize() const {
  wire::ProgramAsset stored;
  stored.set_compiledprogram(compiledProgram);
  stored.set_baselocalisationstringtable(baseLocalisationStringTable);
  stored.set_baselocalizationid(baseLocalizationId);
  for (const TesselTranslation& translation : localizations) {
    auto* entry = stored.add_localizations();
    entry->set_languagename(translation.languageName);
    entry->set_text(translation.text);
  }
  return stored.SerializeAsString();
}

// The result refers into this asset and must not outlive it.
const std::string& TesselProgram::StringTableFor(std::string_view language) const {
  // The first entry for the language decides: if its text is empty the base table is used, even if
  // a later entry for that language has text.
  const auto found = std::ranges::find(localizations, language, &TesselTranslation::languageName);
  return found != localizations.end() && !found->text.empty() ? found->text : baseLocalisationStringTable;
}

}  // namespace tidemates
