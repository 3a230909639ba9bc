// The tree database over its REST protocol, in which a node is the address "<path>.json".
#pragma once

#include "services/backend/rest/rest_auth.h"
#include "services/backend/tree_database.h"

namespace tidemates::services {

class RestTreeDatabase final : public TreeDatabase, public Tracked {
 public:
  RestTreeDatabase(const BackendSettings& settings, RestAuth& auth) : settings_(settings), auth_(auth) {}

  Future<Result<Json>> Read(std::string path) override;
  Future<Status> Set(std::string path, Json value) override;
  Future<Status> Update(std::string path, Json changes) override;
  Future<Status> Remove(std::string path) override;
  Future<Result<TaggedJson>> ReadTagged(std::string path) override;
  Future<Result<TaggedWrite>> SetIf(std::string path, Json value, std::string tag) override;

 private:
  Task<Json> CR_Read(std::string path);
  // Succeeds only on a 204, which the address asks for with "print=silent".
  Task<> CR_Write(std::string method, std::string path, Json body);
  // Cleans each key like a path, so "/a//b" is sent as "a/b".
  Task<> CR_Update(std::string path, Json changes);
  Task<TaggedJson> CR_ReadTagged(std::string path);
  // Sends a DELETE when `value` is null. A 412 comes back as a result with `written` false, not as
  // an error.
  Task<TaggedWrite> CR_SetIf(std::string path, Json value, std::string tag);
  // The result already contains "?", so callers append parameters with "&". Throws Refused when
  // the path holds one of ".$#[]".
  std::string Address(const std::string& path) const;

  const BackendSettings& settings_;
  RestAuth& auth_;
};

}  // namespace tidemates::services
