// The tree database: one JSON tree, stored as a row for each leaf so that a small write stays small.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/api.h"
#include "server/quota.h"
#include "server/sqlite.h"

namespace tidemates::server {

// As in the hosted service, null and empty containers are not stored, a key holds none of ".$#[]/", and a node whose
// keys are mostly 0, 1, 2... reads back as an array. Each node below a user's own keeps a count of its children, so
// that a write learns in a few steps whether it makes a node too wide; what a user stores under their node and inbox
// counts against their quota.
class TreeStore {
 public:
  explicit TreeStore(Sqlite& db);

  // Whole, however large: for an operator.
  Json Read(std::string_view path);
  // Replaces the node; null removes it. For an operator, whom no quota binds.
  void Set(std::string_view path, const Json& value);
  // Sets each member of `changes`, whose keys are paths below `path`, all or none.
  void Update(std::string_view path, const Json& changes);
  // What the user stores, as the quota counts it.
  int64_t Usage(std::string_view user_id) { return quota_.Usage(user_id); }

  // A user may touch only their own node and their own inbox.
  HttpResponse Serve(const Call& call, const std::string& user_id);

  // The version tag of a value as `Read` gives it (tree_tags.cpp).
  static std::string TagOf(const Json& value);

 private:
  // A caller's read is bounded, and refused past its bound.
  Json Read(std::string_view path, bool bounded);
  // The node's keys, each with true; a value other than an object as it is.
  Json ReadKeys(std::string_view path);
  void SetNode(std::string_view path, const Json& value);
  void UpdateNodes(std::string_view path, const Json& changes);
  // A request that asks for a version tag or names one; nothing for the others.
  std::optional<HttpResponse> ServeTagged(const Call& call, const std::string& path, const Json& body);
  // Stores `value` below `prefix`, where nothing is; whether anything was stored.
  bool Insert(const std::string& prefix, size_t depth, const Json& value);
  // The node at `prefix` has just been made, or unmade: each ancestor that did not hold it gains it as a child, or
  // loses it.
  void Attach(std::string prefix);
  void Detach(std::string prefix);
  // Rows stored or removed in the node at `prefix`, and their bytes, for its owner's count.
  void Charge(std::string_view prefix, int64_t bytes);
  // For a database from before the counts.
  void CountChildren();
  void CountUsage();

  Sqlite& db_;
  Quota quota_;
};

}  // namespace tidemates::server
