// The one way to the realtime database: requests run one at a time, in the order of their arrival, and are not retried.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/async/task.h"
#include "engine/base/json.h"
#include "engine/base/ref.h"
#include "services/backend/tree_database.h"

namespace tidemates {

// An empty path stands for the node of the user who is signed in when the request arrives.
class RequestQueue : public Tracked {
 public:
  struct Query {
    std::string path;
    // The snapshot is null when the node does not exist or could not be read.
    std::function<void(const Json& snapshot, bool ok)> onQueryCompleted;
  };

  // The first of `dictData`, `jsonString` and `jsonData` that is set carries the data.
  struct Save {
    std::string path;
    // Names that lead further down from `path`, for a write that replaces the node.
    std::vector<std::string> childs;
    // Values by path below the node; the rest of the node stays.
    Json dictData;
    // Both replace the node.
    std::string jsonString;
    Json jsonData;
    std::function<void(bool ok)> onSaveCompleted;
  };

  struct Delete {
    std::string path;
    std::function<void(bool ok)> onDeleteCompleted;
  };

  // Reads the node with its version tag and writes what `change` makes of it, only while nobody else has changed it;
  // a node changed meanwhile is read again, a few times. When `change` gives nothing, nothing is written.
  struct Transaction {
    std::string path;
    std::function<std::optional<Json>(const Json& current)> change;
    // Not `ok`: the outcome is unknown. Otherwise whether it was written, the node as it stands (the value written, or
    // the one for which `change` gave nothing) and its tag, which is empty when the database did not name it.
    std::function<void(bool ok, bool written, const Json& node, const std::string& tag)> onCompleted;
    // The node as this device last wrote or read it: the first round writes on its tag without reading.
    std::optional<services::TaggedJson> known;
    // A write was refused without the node that refused it: the tag that it named is stale. The node is read next.
    std::function<void()> onTagRefused;
    // What a failure's log calls the write; a failure of a reported one goes to analytics too.
    std::string form = "Transaction";
    bool reported = false;
  };

  using Request = std::variant<Query, Save, Delete, Transaction>;

  // Without a signed-in user the request is dropped, with all that wait, and no callback runs.
  void ProcessRequest(Request request);

  bool Working() const { return working_ || gate_ == Gate::Held; }
  // For an operation outside the queue: requests wait until `Resume` or `Close`.
  void Hold() { gate_ = Gate::Held; }
  // Drops the waiting requests, and new ones until `Resume`.
  void Close();
  void Resume();

 private:
  enum class Gate { Open, Held, Closed };

  Routine CR_Work();
  static Routine CR_Perform(Query query);
  static Routine CR_Perform(Save save);
  static Routine CR_Perform(Delete removal);
  static Routine CR_Perform(Transaction transaction);

  std::deque<Request> waiting_;
  bool working_ = false;
  Gate gate_ = Gate::Open;
};

}  // namespace tidemates
