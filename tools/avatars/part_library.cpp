/*
 * Loads parts from SVG files into an index by id and expands them recursively into plain SVG text.
 * Expansion carries a set of tokens down the tree: attributes have their $names replaced first,
 * then the element's name decides whether it is a shorthand or is copied out with its children.
 * Output is appended to a single string, so gradients and clips must be written before the tag
 * that refers to them is opened. The indexed nodes belong to the loaded documents, which the
 * library keeps for as long as it lives.
 */
#include "tools/avatars/part_library.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/avatars/path_data.h"

namespace tidemates::art {
namespace {

constexpr std::string_view kShadowColour = "#4a1a48";

// Removes the attribute as it reads it, so that a shorthand's own settings do not end up among the
// attributes written to the SVG.
std::string Take(Tokens& attributes, const std::string& name, const std::string& fallback = "") {
  auto entry = attributes.extract(name);
  return entry ? entry.mapped() : fallback;
}

// Replaces each $name, and each $name+N or $name-N by that shade of the colour.
std::string Substitute(std::string_view text, const Tokens& tokens) {
  std::string result;
  for (size_t mark = text.find('$'); mark != text.npos; mark = text.find('$')) {
    result += text.substr(0, mark);
    text.remove_prefix(mark + 1);
    // A name is lowercase letters only, so $skin2 is the token skin followed by the text 2.
    const std::string name(text.begin(), std::ranges::find_if_not(text, [](char c) { return c >= 'a' && c <= 'z'; }));
    text.remove_prefix(name.size());
    const auto token = tokens.find(name);
    if (token == tokens.end()) throw std::runtime_error("nothing gives $" + name);
    // A shade is a sign and one digit: $hair-2 with hair at #804020 becomes Shade("#804020", -2).
    // After a value that is not a colour, the sign stays as plain text.
    if (token->second.starts_with('#') && text.size() >= 2 && (text[0] == '+' || text[0] == '-')) {
      result += Shade(token->second, std::stoi(std::string(text.substr(0, 2))));
      text.remove_prefix(2);
    } else {
      result += token->second;
    }
  }
  return result += text;
}

Tokens AttributesOf(pugi::xml_node node, const Tokens& tokens) {
  Tokens attributes;
  for (const pugi::xml_attribute attribute : node.attributes()) {
    attributes[attribute.name()] = Substitute(attribute.value(), tokens);
  }
  return attributes;
}

// Writes the plain SVG of one part.
class Expander {
 public:
  Expander(const PartLibrary& library, std::string id_prefix) : library_(library), id_prefix_(std::move(id_prefix)) {}

  // A part's own attributes are the defaults of its tokens.
  void Part(const std::string& id, const Tokens& tokens) {
    // Lets a token that holds a part's id leave that part out.
    if (id == "none") return;
    try {
      Children(library_.Find(id), library_.Preset(id) | tokens);
    } catch (const std::exception& error) {
      // Each enclosing part puts its id in front, so the message reads as a path from the
      // outermost part to the one that failed.
      throw std::runtime_error(id + ": " + error.what());
    }
  }

  std::string TakeSvg() { return std::move(svg_); }

 private:
  void Children(pugi::xml_node parent, const Tokens& tokens) {
    for (const pugi::xml_node child : parent.children()) {
      if (child.type() == pugi::node_pcdata) svg_ += Substitute(child.value(), tokens);
      if (child.type() == pugi::node_element) Element(child, tokens);
    }
  }

  void Element(pugi::xml_node node, const Tokens& tokens) {
    const std::string name = node.name();
    Tokens attributes = AttributesOf(node, tokens);
    if (name == "Part") {
      const std::string id = Take(attributes, "id");
      const std::string preset = Take(attributes, "with");
      // Later operands win: the surrounding tokens give way to the preset named by with, and both
      // to the attributes written on the element. The part's own defaults, added in Part, rank
      // lowest.
      Part(id, tokens | (preset.empty() ? Tokens() : library_.Preset(preset)) | attributes);
    } else if (name == "Both") {
      Children(node, tokens);
      // The children are expanded a second time, mirrored about x = 0, so the copy gets clip and
      // gradient ids of its own.
      Wrap("g", {{"transform", "scale(-1,1)"}}, node, tokens);
    } else if (name == "Clip") {
      Wrap("g", {{"clip-path", DefineClip(TakeOutline(attributes))}}, node, tokens);
    } else if (name == "Form") {
      Form(std::move(attributes), node, tokens);
    } else if (name == "Tile") {
      const std::string id = NewId();
      // The new id is put over the attributes, so that the rectangle below finds this pattern.
      Wrap("pattern", attributes | Tokens{{"id", id}, {"patternUnits", "userSpaceOnUse"}}, node, tokens);
      svg_ += fmt::format(R"svg(<rect x="-320" width="640" height="1200" fill="url(#{})"/>)svg", id);
    } else if (name == "Taper") {
      const double width = std::stod(Take(attributes, "width", "3"));
      attributes["d"] = TaperStrokes(attributes["d"], width, std::stod(Take(attributes, "head", "0")));
      Wrap("path", std::move(attributes), node, tokens);
    } else {
      if (name == "path") {
        // Resolves half, | and @shape here, because SVG knows only plain path data.
        const std::string outline = TakeOutline(attributes);
        attributes["d"] = outline;
      }
      Wrap(name, std::move(attributes), node, tokens);
    }
  }

  // A solid shape lit from the upper left: its fill, its children clipped to it, a rim of shadow and an outline.
  void Form(Tokens attributes, pugi::xml_node node, const Tokens& tokens) {
    const std::string outline = TakeOutline(attributes);
    const std::string fill = Paint(Take(attributes, "fill"));
    const double rim = std::stod(Take(attributes, "rim", "10"));
    const std::string clip = DefineClip(outline);
    // The second path covers the inner half of the first one's stroke, so a line of width 4 shows
    // 2 units, all outside the shape.
    svg_ += fmt::format(R"(<path d="{0}" fill="{1}" stroke="{2}" stroke-width="{3}"/><path d="{0}" fill="{1}"/>)",
                        outline, fill, Take(attributes, "line", "none"), Take(attributes, "width", "4"));
    svg_ += fmt::format(R"(<g clip-path="{}">)", clip);
    Children(node, tokens);
    if (rim > 0) {
      // A large rectangle with the outline cut out of it by the even-odd rule, moved left and
      // slightly up. With a rim of 10 the hole moves by -10 and -3.3, which leaves shadow along
      // the right and lower edges; the clip hides the rest.
      svg_ += fmt::format(
          R"svg(<path d="M-900,-900H900V1900H-900Z{}" transform="translate({},{})" fill-rule="evenodd" fill="{}" )svg"
          R"(fill-opacity="{}"/>)",
          outline, -rim, -rim / 3, kShadowColour, Take(attributes, "dark", ".16"));
    }
    svg_ += "</g>";
  }

  void Wrap(const std::string& name, Tokens attributes, pugi::xml_node node, const Tokens& tokens) {
    // Paint may append a gradient definition to the output, so it has to run before the tag is
    // opened.
    if (attributes.contains("fill")) attributes["fill"] = Paint(attributes["fill"]);
    svg_ += "<" + name;
    for (const auto& [key, value] : attributes) svg_ += fmt::format(R"( {}="{}")", key, value);
    svg_ += ">";
    Children(node, tokens);
    svg_ += "</" + name + ">";
  }

  // The outline given as half="…", as d="…" or as d="@shape".
  std::string TakeOutline(Tokens& attributes) const {
    if (attributes.contains("half")) return MirrorOutline(Take(attributes, "half"));
    std::string outline = Take(attributes, "d");
    if (outline.starts_with('|')) return MirrorOutline(outline.substr(1));
    if (!outline.starts_with('@')) return outline;
    // The shape may itself be given by half or by another @shape, hence the recursion.
    Tokens shape = library_.Preset(outline.substr(1));
    return TakeOutline(shape);
  }

  std::string DefineClip(const std::string& outline) {
    const std::string id = NewId();
    svg_ += fmt::format(R"(<clipPath id="{}"><path d="{}"/></clipPath>)", id, outline);
    return "url(#" + id + ")";
  }

  // Defines the gradient of a fill written down(a b …), across(a b …) or glow(a); other fills pass through.
  std::string Paint(const std::string& fill) {
    const size_t open = fill.find('(');
    const std::string kind = fill.substr(0, open);
    if (kind != "down" && kind != "across" && kind != "glow") return fill;
    // Drops the bracket at each end: in down(#fff #000), 15 characters with the bracket at 4, it
    // takes 9 characters from 5. The fill has to end with its closing bracket.
    std::istringstream list(fill.substr(open + 1, fill.size() - open - 2));
    const std::vector<std::string> colours(std::istream_iterator<std::string>(list), {});
    const std::string id = NewId();
    if (kind == "glow") {
      svg_ +=
          fmt::format(R"(<radialGradient id="{0}"><stop stop-color="{1}"/><stop offset=".5" stop-color="{1}" )"
                      R"(stop-opacity=".55"/><stop offset="1" stop-color="{1}" stop-opacity="0"/></radialGradient>)",
                      id, colours.at(0));
    } else {
      // The comparisons print as 1 or 0: across runs to x2 = 1, y2 = 0, and down to x2 = 0, y2 =
      // 1.
      svg_ += fmt::format(R"(<linearGradient id="{}" x2="{:d}" y2="{:d}">)", id, kind == "across", kind == "down");
      for (size_t i = 0; i < colours.size(); ++i) {
        // Spreads the stops evenly: three colours lie at 0.00, 0.50 and 1.00.
        svg_ += fmt::format(R"(<stop offset="{:.2f}" stop-color="{}"/>)", i / (colours.size() - 1.0), colours[i]);
      }
      svg_ += "</linearGradient>";
    }
    return "url(#" + id + ")";
  }

  // The counter starts at 0 in each Expander, so expansions that are joined in one document need
  // different prefixes.
  std::string NewId() { return id_prefix_ + std::to_string(next_id_++); }

  const PartLibrary& library_;
  std::string id_prefix_;
  std::string svg_;
  int next_id_ = 0;
};

}  // namespace

Tokens operator|(Tokens base, const Tokens& more) {
  for (const auto& [name, value] : more) base[name] = value;
  return base;
}

std::string Shade(const std::string& colour, int steps) {
  if (colour.size() != 7) throw std::runtime_error("cannot shade " + colour);
  std::array<double, 3> rgb{};
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::stoi(colour.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
  for (int step = 0; step < steps; ++step) {
    // Closes part of the gap to white, a larger part for bright channels: 0.5 rises to 0.6 and 0
    // to 0.05, while 1 stays.
    for (double& channel : rgb) channel += (1 - channel) * (0.05 + 0.3 * channel);
  }
  constexpr std::array kTowardsPlum{0.89, 0.85, 0.89};
  for (int step = 0; step > steps; --step) {
    // The floor keeps black from dividing by zero.
    const double brightest = std::max(std::ranges::max(rgb), 0.01);
    // The brightest channel is scaled by its factor alone and weaker ones fall further, which
    // makes the darker colour more saturated.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] *= kTowardsPlum[i] * std::pow(rgb[i] / brightest, 0.14);
  }
  const auto byte = [](double channel) { return std::lround(channel * 255); };
  return fmt::format("#{:02x}{:02x}{:02x}", byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
}

void PartLibrary::LoadFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".svg") continue;
    std::ostringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    LoadText(text.str(), entry.path().string());
  }
}

void PartLibrary::LoadText(const std::string& text, const std::string& file_name) {
  // The index keeps handles into this document, and a list never moves its elements when it grows.
  pugi::xml_document& document = documents_.emplace_back();
  if (const pugi::xml_parse_result result = document.load_string(text.c_str()); !result) {
    const auto line = 1 + std::count(text.begin(), text.begin() + result.offset, '\n');
    throw std::runtime_error(fmt::format("{}:{}: {}", file_name, line, result.description()));
  }
  for (const pugi::xml_node node : document.document_element().children()) {
    const std::string id = node.attribute("id").value();
    // Ids are shared by all loaded files, so a repeat is refused even across files. Children
    // without an id are passed over.
    if (!id.empty() && !nodes_.emplace(id, node).second) throw std::runtime_error(file_name + ": second " + id);
  }
}

pugi::xml_node PartLibrary::Find(const std::string& id) const {
  const auto node = nodes_.find(id);
  if (node == nodes_.end()) throw std::runtime_error("no part is named " + id);
  return node->second;
}

Tokens PartLibrary::Preset(const std::string& id) const {
  Tokens tokens;
  // Values are taken as written, with no $names replaced in them.
  for (const pugi::xml_attribute attribute : Find(id).attributes()) tokens[attribute.name()] = attribute.value();
  // The id names the entry itself and must not become a token or override another id when presets
  // are merged.
  tokens.erase("id");
  return tokens;
}

std::string PartLibrary::Expand(const std::string& id, const Tokens& tokens, const std::string& id_prefix) const {
  Expander expander(*this, id_prefix);
  expander.Part(id, tokens);
  return expander.TakeSvg();
}

}  // namespace tidemates::art
