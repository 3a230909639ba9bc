// A small table held as two parallel lists, in order of insertion; in JSON it is a plain object.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/codec.h"
#include "engine/base/log.h"

namespace tidemates {

class SerializableDictionaryBase {};

// Look-ups are linear and find the first entry of a key; only `Add` can make a second.
template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase {
 public:
  using Pair = std::pair<TKey, TValue>;

  // Goes by position and hands out copies, so the table may change during a walk.
  class Iterator {
   public:
    explicit Iterator(const SerializableDictionary* table) : table_(table) {}
    Pair operator*() const { return {table_->keys_[index_], table_->values_[index_]}; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return index_ >= table_->Count(); }

   private:
    const SerializableDictionary* table_;
    int index_ = 0;
  };

  Iterator begin() const { return Iterator(this); }
  std::default_sentinel_t end() const { return {}; }

  static constexpr bool IsReadOnly() { return false; }
  int Count() const { return static_cast<int>(keys_.size()); }
  const std::vector<TKey>& Keys() const { return keys_; }
  const std::vector<TValue>& Values() const { return values_; }
  TKey GetKey(int index) const { return InRange(index, "GetKey") ? keys_[index] : TKey(); }
  TValue GetValue(int index) const { return InRange(index, "GetValue") ? values_[index] : TValue(); }

  bool ContainsKey(const TKey& key) const { return IndexOf(key) < Count(); }
  // The key and the value need not be of one entry.
  bool Contains(const Pair& pair) const {
    return ContainsKey(pair.first) && std::find(values_.begin(), values_.end(), pair.second) != values_.end();
  }
  std::optional<TValue> TryGetValue(const TKey& key) const {
    const int index = IndexOf(key);
    return index < Count() ? std::optional(values_[index]) : std::nullopt;
  }
  // A default value for a missing key. To write, use `Set`.
  const TValue operator[](const TKey& key) const { return TryGetValue(key).value_or(TValue()); }

  // The key moves to the end.
  void Set(TKey key, TValue value) {
    Remove(key);
    Add(std::move(key), std::move(value));
  }
  void Add(TKey key, TValue value) {
    keys_.push_back(std::move(key));
    values_.push_back(std::move(value));
  }
  void Add(Pair pair) { Add(std::move(pair.first), std::move(pair.second)); }

  bool Remove(const TKey& key) {
    const int index = IndexOf(key);
    if (index == Count()) return false;
    keys_.erase(keys_.begin() + index);
    values_.erase(values_.begin() + index);
    return true;
  }
  bool Remove(const Pair& pair) { return TryGetValue(pair.first) == pair.second && Remove(pair.first); }
  void Clear() {
    keys_.clear();
    values_.clear();
  }

  // Throws when the pairs do not fit.
  void CopyTo(std::span<Pair> array, std::size_t array_index) const {
    if (array_index > array.size() || array.size() - array_index < keys_.size()) {
      throw std::out_of_range("The array is too small for the dictionary");
    }
    for (Pair pair : *this) array[array_index++] = std::move(pair);
  }

  // Throws `DataError` when a key occurs twice.
  std::unordered_map<TKey, TValue> AsDictionary() const {
    std::unordered_map<TKey, TValue> dictionary;
    for (Pair pair : *this) {
      if (!dictionary.insert(std::move(pair)).second) throw DataError("A key occurs twice in the dictionary");
    }
    return dictionary;
  }

  // Whatever the order.
  bool Equals(const SerializableDictionary& other) const {
    return Count() == other.Count() &&
           std::ranges::all_of(keys_, [&](const TKey& key) { return other.TryGetValue(key) == TryGetValue(key); });
  }
  bool operator==(const SerializableDictionary& other) const { return Equals(other); }

  // Depends on the order, so equal tables may differ in it.
  std::int32_t GetHashCode() const {
    std::uint32_t hash = 17;
    for (const TKey& key : keys_) hash = hash * 31 + HashOf(key);
    for (const TValue& value : values_) hash = hash * 31 + HashOf(value);
    return static_cast<std::int32_t>(hash);
  }

 private:
  int IndexOf(const TKey& key) const { return static_cast<int>(std::ranges::find(keys_, key) - keys_.begin()); }

  bool InRange(int index, const char* operation) const {
    if (index >= 0 && index < Count()) return true;
    Log::Error("Index out of range in SerializableDictionary.{}.", operation);
    return false;
  }

  template <class T>
  static std::uint32_t HashOf(const T& value) {
    if constexpr (requires { value.GetHashCode(); }) {
      return static_cast<std::uint32_t>(value.GetHashCode());
    } else {
      return static_cast<std::uint32_t>(std::hash<T>()(value));
    }
  }

  std::vector<TKey> keys_;
  std::vector<TValue> values_;
};

// A class derived from a table takes its JSON form by deriving its `Codec` from this.
template <class TKey, class TValue>
struct SerializableDictionaryConverter {
  static void Read(const Json& json, SerializableDictionary<TKey, TValue>& table, const ReadContext& context) {
    table.Clear();
    codec::ForEachEntry(json, [&](const Json& name, const Json& member) {
      std::pair<TKey, TValue> pair;
      ReadValue(name, pair.first, context);
      ReadValue(member, pair.second, context);
      table.Add(std::move(pair));
    });
  }

  // Throws `DataError` when a key occurs twice.
  static Json Write(const SerializableDictionary<TKey, TValue>& table) {
    Json json = Json::object();
    for (const auto& [key, value] : table) {
      const std::string name = codec::ReadText(WriteValue(key));
      if (!json.emplace(name, WriteValue(value)).second) throw DataError("The key \"" + name + "\" occurs twice");
    }
    return json;
  }
};

template <class TKey, class TValue>
struct Codec<SerializableDictionary<TKey, TValue>> : SerializableDictionaryConverter<TKey, TValue> {};

}  // namespace tidemates
