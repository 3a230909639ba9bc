// The document database over its REST protocol.
#pragma once

#include "services/backend/documents.h"
#include "services/backend/rest/rest_auth.h"

namespace tidemates::services {

// Holds references to the settings and accounts, so both must outlive it. The settings are read
// anew for each request, and a later change to them applies without rebuilding this object.
class RestDocuments final : public Documents, public Tracked {
 public:
  RestDocuments(const BackendSettings& settings, RestAuth& auth) : settings_(settings), auth_(auth) {}

  Future<Result<Document>> Get(std::string collection, std::string id) override;
  Future<Result<bool>> Exists(std::string collection, std::string id) override;
  Future<Status> Set(std::string collection, std::string id, Json fields) override;
  Future<Status> Merge(std::string collection, std::string id, Json fields) override;
  Future<Status> Delete(std::string collection, std::string id) override;
  Future<Status> DeleteFields(std::string collection, std::string id, std::vector<std::string> fields) override;
  Future<Result<std::vector<Document>>> Query(std::string collection, std::string field, Json value) override;
  Future<Result<std::vector<Document>>> QueryGroup(std::string collection_id, std::string field, Json value) override;

 private:
  // Set and Merge differ only in the field mask that Merge adds; Delete never looks at the fields.
  enum class Write { Set, Merge, Delete };

  // The coroutines take their arguments by value, because a reference could dangle once they
  // suspend and the caller has returned.
  Task<Document> CR_Get(std::string collection, std::string id);
  Task<bool> CR_Exists(std::string collection, std::string id);
  Task<> CR_Commit(Write kind, std::string collection, std::string id, Json fields);
  Task<> CR_DeleteFields(std::string collection, std::string id, std::vector<std::string> fields);
  Task<std::vector<Document>> CR_Query(std::string collection, bool group, std::string field, Json value);
  // Hands back the response whatever its status, for callers that treat some statuses specially;
  // CR_Post also reads it into JSON.
  Task<HttpResponse> CR_Send(std::string operation, Json body);
  Task<Json> CR_Post(std::string operation, Json body);

  std::string Root() const;
  // Throws Refused for an invalid id or collection.
  std::string Name(const std::string& collection, const std::string& id) const;
  Document ReadDocument(const Json& wire) const;

  const BackendSettings& settings_;
  RestAuth& auth_;
};

}  // namespace tidemates::services
