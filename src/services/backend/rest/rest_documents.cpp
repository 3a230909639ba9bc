/*
 * Turns each call on documents into one POST sent as the signed-in user, and turns the reply back
 * into documents or a status. The public methods only start a coroutine, which checks the names,
 * builds a JSON body and hands it to CR_Post, or to CR_Send where the raw status matters. Names
 * are checked before sending, so a malformed one never reaches the network. A reply must also
 * carry the field that marks a genuine answer, such as "commitTime", or it is rejected as bad.
 */
#include "services/backend/rest/rest_documents.h"

#include <algorithm>

#include "engine/base/strings.h"
#include "engine/net/typed_fields.h"
#include "engine/net/url.h"
#include "services/backend/rest/protocol.h"
#include "services/operation.h"

namespace tidemates::services {
namespace {

// A name fills exactly one segment of a path; a slash inside it would shift the alternation of
// collections and ids that CollectionNames counts on.
bool IsName(const std::string& name) { return !name.empty() && name != "." && name != ".." && !Contains(name, "/"); }

std::vector<std::string> CollectionNames(const std::string& collection) {
  std::vector<std::string> names = Split(collection, '/');
  // Collections and document ids alternate, so a collection has an odd number of parts: "users"
  // has one and "users/u1/items" three, while "users/u1" has two, names a document and is refused.
  if (names.size() % 2 == 0 || !std::ranges::all_of(names, IsName)) {
    throw ServiceError(ErrorCode::Refused, "Invalid collection: " + collection);
  }
  return names;
}

std::string QuotedField(const std::string& name) {
  // Backslashes are doubled first; in the other order, those put before backticks would be doubled
  // too and no longer escape them. The quotes keep a name such as "a.b" one field instead of a
  // path of two.
  return "`" + ReplaceAll(ReplaceAll(name, "\\", "\\\\"), "`", "\\`") + "`";
}

void CollectLeafPaths(const Json& object, const std::string& parent, Json& paths) {
  for (const auto& [name, value] : object.items()) {
    // An empty object counts as a leaf, since recursing into it would add no path and the write
    // would lose it. {"a": {"b": 1, "c": {}}} gives the paths a.b and a.c, each part quoted. A
    // list is a leaf too, and is replaced whole.
    if (value.is_object() && !value.empty()) {
      CollectLeafPaths(value, parent + QuotedField(name) + ".", paths);
    } else {
      paths.push_back(parent + QuotedField(name));
    }
  }
}

}  // namespace

Future<Result<Document>> RestDocuments::Get(std::string collection, std::string id) {
  return StartOperation(this, CR_Get(std::move(collection), std::move(id)));
}

Future<Result<bool>> RestDocuments::Exists(std::string collection, std::string id) {
  return StartOperation(this, CR_Exists(std::move(collection), std::move(id)));
}

Future<Status> RestDocuments::Set(std::string collection, std::string id, Json fields) {
  return StartOperation(this, CR_Commit(Write::Set, std::move(collection), std::move(id), std::move(fields)));
}

Future<Status> RestDocuments::Merge(std::string collection, std::string id, Json fields) {
  return StartOperation(this, CR_Commit(Write::Merge, std::move(collection), std::move(id), std::move(fields)));
}

Future<Status> RestDocuments::Delete(std::string collection, std::string id) {
  return StartOperation(this, CR_Commit(Write::Delete, std::move(collection), std::move(id), nullptr));
}

Future<Status> RestDocuments::DeleteFields(std::string collection, std::string id, std::vector<std::string> fields) {
  return StartOperation(this, CR_DeleteFields(std::move(collection), std::move(id), std::move(fields)));
}

Future<Result<std::vector<Document>>> RestDocuments::Query(std::string collection, std::string field, Json value) {
  return StartOperation(this, CR_Query(std::move(collection), false, std::move(field), std::move(value)));
}

Future<Result<std::vector<Document>>> RestDocuments::QueryGroup(std::string collection_id, std::string field,
                                                                Json value) {
  return StartOperation(this, CR_Query(std::move(collection_id), true, std::move(field), std::move(value)));
}

Task<Document> RestDocuments::CR_Get(std::string collection, std::string id) {
  const Json reply = co_await CR_Post(":batchGet", {{"documents", Json::array({Name(collection, id)})}});
  // A missing document is an answer, not a failure: it comes back with its id and `exists` left at
  // its default, which CR_Exists passes on.
  if (reply.at(0).contains("missing")) co_return Document{.id = id};
  co_return ReadDocument(reply.at(0).at("found"));
}

Task<bool> RestDocuments::CR_Exists(std::string collection, std::string id) {
  // This costs a full read of the document, of which only the flag is kept.
  co_return (co_await CR_Get(std::move(collection), std::move(id))).exists;
}

Task<> RestDocuments::CR_Commit(Write kind, std::string collection, std::string id, Json fields) {
  Json write;
  if (kind == Write::Delete) {
    write["delete"] = Name(collection, id);
  } else {
    write["update"] = {{"name", Name(collection, id)}, {"fields", ToTypedFields(fields)}};
  }
  // Without a mask the update replaces the whole document, which is what Set wants. With one, only
  // the listed paths change: merging {"stats": {"wins": 3}} lists stats.wins alone and leaves the
  // other stats. The assignment yields a reference to the new array, which the helper fills in
  // place.
  if (kind == Write::Merge) CollectLeafPaths(fields, "", write["updateMask"]["fieldPaths"] = Json::array());
  const Json reply = co_await CR_Post(":commit", {{"writes", Json::array({write})}});
  if (!reply.contains("commitTime")) ThrowBadReply();
}

// A write with a mask of the fields and none of their values removes them; the precondition keeps a document that is
// not there from being made, empty, by the write.
Task<> RestDocuments::CR_DeleteFields(std::string collection, std::string id, std::vector<std::string> fields) {
  Json write;
  write["update"] = {{"name", Name(collection, id)}, {"fields", Json::object()}};
  Json& paths = write["updateMask"]["fieldPaths"] = Json::array();
  // Each entry is quoted whole, so "a.b" means a top-level field with a dot in its name, not `b`
  // inside `a`.
  for (const std::string& field : fields) paths.push_back(QuotedField(field));
  write["currentDocument"] = {{"exists", true}};
  // CR_Send is used instead of CR_Post so that a 404 is seen before ReadReply judges the response:
  // fields of a document that is not there count as already removed.
  const HttpResponse response = co_await CR_Send(":commit", {{"writes", Json::array({write})}});
  if (response.status == 404) co_return;
  if (!ReadReply(response).contains("commitTime")) ThrowBadReply();
}

// A group's query asks the root for every collection of that name.
Task<std::vector<Document>> RestDocuments::CR_Query(std::string collection, bool group, std::string field, Json value) {
  Json query;
  std::string parent_path;
  if (group) {
    if (!IsName(collection)) throw ServiceError(ErrorCode::Refused, "Invalid collection: " + collection);
    query["from"][0] = {{"collectionId", collection}, {"allDescendants", true}};
  } else {
    std::vector<std::string> parents = CollectionNames(collection);
    query["from"][0]["collectionId"] = parents.back();
    parents.pop_back();
    // For "users/u1/items" the query names "items" and the address gets "/users/u1". Each name is
    // encoded by itself, as encoding the joined path could escape its slashes too.
    for (const std::string& name : parents) parent_path += "/" + UrlEncode(name);
  }
  query["where"]["fieldFilter"] = {
      {"field", {{"fieldPath", QuotedField(field)}}}, {"op", "EQUAL"}, {"value", ToTypedValue(value)}};

  const Json reply = co_await CR_Post(parent_path + ":runQuery", {{"structuredQuery", query}});
  // A query that matches nothing still answers with an entry that has a "readTime" and no
  // "document", so an empty array is no valid reply.
  if (!reply.is_array() || reply.empty()) ThrowBadReply();
  std::vector<Document> documents;
  for (const Json& result : reply) {
    if (!result.contains("readTime")) ThrowBadReply();
    if (result.contains("document")) documents.push_back(ReadDocument(result["document"]));
  }
  co_return documents;
}

Task<HttpResponse> RestDocuments::CR_Send(std::string operation, Json body) {
  // SendAsUser may need a second request after renewing the token, so the maker builds a new one
  // from each token and leaves `body` intact. What it captures by reference lives in this
  // coroutine's frame until the await ends.
  co_return co_await auth_.SendAsUser([&](const std::string& id_token) {
    HttpRequest request = JsonRequest("POST", settings_.documents_url + "/v1/" + Root() + operation, body, settings_);
    request.headers.emplace_back("Authorization", "Bearer " + id_token);
    return request;
  });
}

Task<Json> RestDocuments::CR_Post(std::string operation, Json body) {
  co_return ReadReply(co_await CR_Send(std::move(operation), std::move(body)));
}

// Both the request's address and the documents' full names begin with this, which lets
// ReadDocument cut it off again.
std::string RestDocuments::Root() const {
  return "projects/" + settings_.project_id + "/databases/(default)/documents";
}

Document RestDocuments::ReadDocument(const Json& wire) const {
  const std::string name = wire.at("name");
  const size_t slash = name.rfind('/');
  const std::string root = Root() + "/";
  try {
    // A name that ends in "/documents/users/u1/items/i7" gives the id "i7" and the collection
    // "users/u1/items". A name outside this project's root gets an empty collection. A document
    // without fields may omit "fields", which reads as an empty object.
    return {.id = name.substr(slash + 1),
            .exists = true,
            .fields = FromTypedFields(wire.value("fields", Json::object())),
            .collection = name.starts_with(root) && slash > root.size() ? name.substr(root.size(), slash - root.size())
                                                                        : std::string()};
  } catch (const std::invalid_argument&) {
    ThrowBadReply();
  }
}

// The result travels inside a JSON body, so it is not URL-encoded, unlike the parent path in
// CR_Query.
std::string RestDocuments::Name(const std::string& collection, const std::string& id) const {
  if (!IsName(id)) throw ServiceError(ErrorCode::Refused, "Invalid document id: " + id);
  return Root() + "/" + Join(CollectionNames(collection), "/") + "/" + id;
}

}  // namespace tidemates::services
