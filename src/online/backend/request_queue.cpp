/*
 * Carries out reads, writes, deletes and transactions on the tree database one at a time, in the
 * order they were asked for. `ProcessRequest` queues a request in `waiting_` and starts `CR_Work`
 * when nothing is at work; `CR_Work` takes requests from the front and awaits the matching
 * `CR_Perform` before the next. Each `CR_Perform` reports through the request's own callback.
 * Requests cleared from `waiting_`, by a closed gate, a missing player or a lost connection, go
 * without their callbacks being run.
 */
#include "online/backend/request_queue.h"

#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

services::TreeDatabase& Tree() { return services::Get<services::Backend>().Tree(); }

// Each round is two requests; another device rarely changes a node that often.
constexpr int kTransactionRounds = 3;

void LogFailure(std::string_view what, const services::ServiceError& error) {
  Log::Error("--- {}", what);
  Log::Error("--- {}", error.what());
}

// An empty callback is skipped. The arguments are passed by reference and need to live only until
// the callback returns.
template <class Callback, class... Args>
void Complete(const Callback& callback, const Args&... args) {
  if (callback) Guarded("a database callback", [&] { callback(args...); });
}

// The arguments are taken by value because a coroutine outlives the expression that called it:
// references to temporaries could dangle after the first suspension.
Task<bool> Update(std::string path, Json changes) {
  const services::Status status = co_await Tree().Update(path, changes);
  if (status.Ok()) co_return true;
  LogFailure("Error saving in Firebase (Dictionary)", status.Error());
  Analytics::Send_ExceptionSavingCloud(status.Error().what());
  co_return false;
}

Task<bool> Replace(std::string path, std::optional<Json> value, std::string form) {
  // Starts as a refusal, so that a text that did not parse ends like a failed write, without a
  // request being sent.
  services::Status status = services::ServiceError(services::ErrorCode::Refused, "The text is not JSON");
  if (value) status = co_await Tree().Set(path, *value);
  if (!status.Ok()) LogFailure("Error saving in Firebase (" + form + ")", status.Error());
  co_return status.Ok();
}

}  // namespace

void RequestQueue::ProcessRequest(Request request) {
  const std::string user = FirebaseManager::PlayerId();
  // Beyond turning this request away, it empties the queue, so nothing queued for an earlier
  // player is left to run.
  if (user.empty() || gate_ == Gate::Closed) return waiting_.clear();

  // Each kind of request has a `path`, and the visit gives a reference into `request` itself. An
  // empty one means the player's own node, and it has to be filled in before the request is moved
  // into the queue.
  std::string& path = std::visit([](auto& any) -> std::string& { return any.path; }, request);
  if (path.empty()) path = user;
  waiting_.push_back(std::move(request));
  if (!Working()) StartRoutine(this, CR_Work());
}

// Only waiting requests are dropped; the one being carried out runs to its end and still reports.
void RequestQueue::Close() {
  gate_ = Gate::Closed;
  waiting_.clear();
}

void RequestQueue::Resume() {
  gate_ = Gate::Open;
  if (!working_) StartRoutine(this, CR_Work());
}

Routine RequestQueue::CR_Work() {
  working_ = true;
  // The connection is tested before each request. When it is lost, the loop ends and the rest is
  // cleared below, not kept for later.
  while (!waiting_.empty() && FirebaseManager::IsRunningandConnected()) {
    // The request is moved into the coroutine's own parameter, so its place in the queue can go at
    // once. The pop must come before the wait: `Close` may empty the queue meanwhile, and a pop
    // afterwards would hit an empty queue or remove the wrong request.
    Routine operation = std::visit([](auto& request) { return CR_Perform(std::move(request)); }, waiting_.front());
    waiting_.pop_front();
    co_await operation;
  }
  waiting_.clear();
  working_ = false;
}

Routine RequestQueue::CR_Perform(Query query) {
  const services::Result<Json> snapshot = co_await Tree().Read(query.path);
  if (snapshot.Ok()) co_return Complete(query.onQueryCompleted, snapshot.Value(), true);

  // A cancelled read is logged more quietly, but the callback still hears false, with a null
  // value. The flag, not the value, tells a failure.
  if (snapshot.Error().Code() == services::ErrorCode::Cancelled) {
    Log::Info("--- Data Canceled retrieving data from Firebase");
  } else {
    LogFailure("Error retrieving data from Firebase", snapshot.Error());
  }
  Complete(query.onQueryCompleted, Json(), false);
}

Routine RequestQueue::CR_Perform(Save save) {
  std::string node = save.path;
  // A path "u1" with the children "a" and "b" gives "u1/a/b".
  for (const std::string& child : save.childs) node += '/' + child;

  bool ok = false;
  // The first form that is filled in wins: dictionary, then raw text, then JSON value. With none
  // of them nothing is sent and the callback gets false.
  if (!save.dictData.is_null()) {
    ok = co_await Update(save.path, save.dictData);
  } else if (!save.jsonString.empty()) {
    Log::Info("--- SetRawJsonValueAsync -> {}", save.jsonString);
    ok = co_await Replace(node, TryParseJson(save.jsonString), "JSON Raw");
  } else if (!save.jsonData.is_null()) {
    ok = co_await Replace(node, std::optional<Json>(std::in_place, save.jsonData), "JSONObject");
  }
  Complete(save.onSaveCompleted, ok);
}

Routine RequestQueue::CR_Perform(Delete removal) {
  const services::Status status = co_await Tree().Remove(removal.path);
  if (!status.Ok()) LogFailure("Error deleting data from Firebase", status.Error());
  Complete(removal.onDeleteCompleted, status.Ok());
}

Routine RequestQueue::CR_Perform(Transaction transaction) {
  const auto fail = [&](std::string_view what, const services::ServiceError& error) {
    LogFailure(what, error);
    if (transaction.reported) Analytics::Send_ExceptionSavingCloud(error.what());
    Complete(transaction.onCompleted, false, false, Json(), std::string());
  };
  // A known node that `change` refuses is only a hint that went stale: the node is read.
  std::optional<Json> next;
  // A known node saves a read: if `change` accepts it, the first request is already the write, and
  // its tag shows whether the hint was still true.
  if (transaction.known) next = transaction.change(transaction.known->value);
  services::Result<services::TaggedJson> node =
      next ? services::Result<services::TaggedJson>(*transaction.known) : co_await Tree().ReadTagged(transaction.path);
  for (int round = 1; node.Ok(); ++round) {
    // The first round reuses what `change` made of the known node; later rounds must compute it
    // again from the newer one. `change` can therefore run several times and must work from its
    // argument alone.
    if (round > 1 || !next) next = transaction.change(node.Value().value);
    // A refusal by `change` on a node that was read is a success without a write: the callback
    // gets true, then false, and the node as it stands.
    if (!next) co_return Complete(transaction.onCompleted, true, false, node.Value().value, node.Value().tag);
    // The write goes through only if the node still has this tag, so a change made elsewhere in
    // between is not overwritten.
    const services::Result<services::TaggedWrite> write =
        co_await Tree().SetIf(transaction.path, *next, node.Value().tag);
    if (!write.Ok()) co_return fail("Error saving in Firebase (" + transaction.form + ")", write.Error());
    if (write.Value().written) co_return Complete(transaction.onCompleted, true, true, *next, write.Value().now.tag);
    // Refusals in rounds 1 and 2 lead to another try; one in round 3 ends it with no fourth write.
    if (round == kTransactionRounds) {
      Log::Warning("--- {} kept changing; nothing was written", transaction.path);
      co_return Complete(transaction.onCompleted, false, false, Json(), std::string());
    }
    // A refusal that brings the current node and its tag spares the next round a read.
    if (!write.Value().now.tag.empty()) {
      node = write.Value().now;
      continue;
    }
    Log::Warning("--- A write of {} was refused without the node; it is read again", transaction.path);
    Complete(transaction.onTagRefused);
    // If this read fails, `node.Ok()` ends the loop and the failure is reported below.
    node = co_await Tree().ReadTagged(transaction.path);
  }
  // To the player a reported write that could not read the node has failed as a write.
  fail(transaction.reported ? "Error saving in Firebase (" + transaction.form + ")"
                            : "Error retrieving data from Firebase",
       node.Error());
}

}  // namespace tidemates
