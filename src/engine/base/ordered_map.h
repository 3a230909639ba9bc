// A map that keeps its entries in the order they were first added, with the standard containers' spelling.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tidemates {

// Look-ups are linear: it is meant for tables of up to a few hundred entries whose order shows on screen or in a file.
// Adding or erasing an entry invalidates references to the others.
template <class Key, class Value>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<Key, Value>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) insert_or_assign(key, value);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator find(const auto& key) { return std::find_if(begin(), end(), HasKey(key)); }
  const_iterator find(const auto& key) const { return std::find_if(begin(), end(), HasKey(key)); }
  bool contains(const auto& key) const { return find(key) != end(); }

  // The value of `key`, or null.
  Value* Find(const auto& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  const Value* Find(const auto& key) const {
    const auto found = find(key);
    return found == end() ? nullptr : &found->second;
  }

  Value& at(const auto& key) { return const_cast<Value&>(std::as_const(*this).at(key)); }
  const Value& at(const auto& key) const {
    const Value* value = Find(key);
    if (!value) throw std::out_of_range("The key is not in the map");
    return *value;
  }
  Value& operator[](Key key) { return try_emplace(std::move(key)).first->second; }

  template <class... Args>
  std::pair<iterator, bool> try_emplace(Key key, Args&&... args) {
    if (const auto found = find(key); found != end()) return {found, false};
    entries_.emplace_back(std::move(key), Value(std::forward<Args>(args)...));
    return {end() - 1, true};
  }
  // A key that is already there keeps its place.
  void insert_or_assign(Key key, Value value) {
    if (Value* existing = Find(key)) {
      *existing = std::move(value);
    } else {
      entries_.emplace_back(std::move(key), std::move(value));
    }
  }
  std::size_t erase(const auto& key) {
    const auto found = find(key);
    if (found == end()) return 0;
    entries_.erase(found);
    return 1;
  }

  bool operator==(const OrderedMap&) const = default;

 private:
  static auto HasKey(const auto& key) {
    return [&key](const value_type& entry) { return entry.first == key; };
  }

  std::vector<value_type> entries_;
};

}  // namespace tidemates
