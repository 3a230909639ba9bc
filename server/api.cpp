#include "server/api.h"

#include <unordered_map>

#include "engine/base/strings.h"

namespace tidemates::server {
namespace {

// Of one object: a document's fields and an update's paths are looked up one by one.
constexpr int kMaxMembers = 10'000;

// In the whole body, so that many wide objects cannot add up either.
constexpr int kMaxTotalMembers = 100'000;

// Builds the value as it reads, appending each member to its object. The library's own builder looks each key up
// among those before it, which costs the square of an object's width. A repeated key keeps its first place and its
// last value, as there.
class Builder {
 public:
  explicit Builder(bool bounded) : bounded_(bounded) {}

  Json Take() { return std::move(root_); }

  bool null() { return Place(nullptr); }
  bool boolean(bool value) { return Place(value); }
  bool number_integer(Json::number_integer_t value) { return Place(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Place(value); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Place(value); }
  bool string(Json::string_t& value) { return Place(std::move(value)); }
  bool binary(Json::binary_t& value) { return Place(Json::binary(std::move(value))); }
  bool start_object(size_t) { return Open(Json::object()); }
  bool start_array(size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool key(Json::string_t& key) {
    Container& open = open_.back();
    if (bounded_ && (++open.members > kMaxMembers || ++total_members_ > kMaxTotalMembers)) {
      throw ApiError(400, "The JSON has too many members");
    }
    auto& members = static_cast<Json::object_t::Container&>(open.value->get_ref<Json::object_t&>());
    if (open.places.empty() && members.size() >= kIndexedFrom) {
      for (size_t at = 0; at < members.size(); ++at) open.places.emplace(members[at].first, at);
    }
    size_t at = members.size();
    if (open.places.empty()) {
      at = std::ranges::find(members, key, [](const auto& member) -> const std::string& { return member.first; }) -
           members.begin();
    } else if (const auto found = open.places.find(key); found != open.places.end()) {
      at = found->second;
    }
    if (at == members.size()) {
      if (!open.places.empty()) open.places.emplace(key, at);
      members.emplace_back(std::move(key), nullptr);
    }
    open.member = &members[at].second;
    return true;
  }

 private:
  // Below this many members a search is cheaper than an index.
  static constexpr size_t kIndexedFrom = 16;

  struct Container {
    Json* value;
    Json* member = nullptr;  // Of an object: where the value after the last key goes.
    int members = 0;
    std::unordered_map<std::string, size_t> places;
  };

  Json* Slot() {
    if (open_.empty()) return &root_;
    Container& open = open_.back();
    if (open.value->is_array()) return &open.value->get_ref<Json::array_t&>().emplace_back();
    return std::exchange(open.member, nullptr);
  }

  bool Place(Json value) {
    *Slot() = std::move(value);
    return true;
  }

  bool Open(Json container) {
    if (bounded_ && open_.size() > kMaxJsonDepth) throw ApiError(400, "The JSON is nested too deeply");
    Json* slot = Slot();
    *slot = std::move(container);
    open_.push_back({.value = slot});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  bool bounded_;
  Json root_;
  std::vector<Container> open_;
  int total_members_ = 0;
};

}  // namespace

Json ParseBody(std::string_view body) {
  Builder builder(/*bounded=*/true);
  if (!Json::sax_parse(body, &builder)) throw ApiError(400, "The body is not valid JSON");
  return builder.Take();
}

Json ParseStored(std::string_view text) {
  Builder builder(/*bounded=*/false);
  if (!Json::sax_parse(text, &builder)) throw std::runtime_error("A stored value is not valid JSON");
  return builder.Take();
}

HttpResponse JsonReply(const Json& value, int status) {
  return {.status = status, .body = DumpJson(value), .content_type = "application/json"};
}

std::vector<std::string> PathSegments(std::string_view path) { return Split(path, '/', EmptyParts::Drop); }

}  // namespace tidemates::server
