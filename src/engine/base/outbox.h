// What leaves the device about a player's action: the reports to analytics, attribution, push and the like. Each is
// written into the commit of the action that it tells of, and handed to its service once that commit is on disk, so a
// kill that undoes the action undoes its reports too. A report stays in the outbox until its service has taken it, and
// a launch hands over again what a kill left there. Each carries an id of its own, by which the service drops a second
// copy: delivered at least once, counted once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace tidemates {

struct Report {
  std::string id;
  // Who takes it, such as "analytics".
  std::string service;
  Json body;
  // Empty, or what has to be known before it may leave, such as an entry that the backend has to hold first.
  std::string awaits;
  // It tells of what happened outside the device, such as an ad that was shown, which no kill undoes: when the commit
  // that is to hold it cannot be written, it leaves at once.
  bool outright = false;
};

class Outbox {
 public:
  // Hands a report to its service; false when the service could not take it now, which keeps it for the next commit.
  using Taker = std::function<bool(const Report& report)>;

  // From now on the service takes its reports; those that a kill left wait for this.
  static void Serve(const std::string& service, Taker take);
  // Joins the frame's commit. Gives the report's id.
  static std::string Post(std::string service, Json body, std::string awaits = {});
  // The same for an outright report (`Report::outright`).
  static std::string PostOutright(std::string service, Json body);
  // Adds to the one report of `service` that joins the frame's commit, made empty (an object) by the first call: what
  // one action tells a service in many calls leaves as one report, after the frame's other reports.
  static void Gather(const std::string& service, const std::function<void(Json& body)>& add);
  // What `awaits` names is known now: its reports leave after the next commit. Or it will never be: they are dropped.
  static void Release(std::string_view awaits);
  static void Withdraw(std::string_view awaits);
  // The reports that wait for `awaits`.
  static std::vector<Report> Awaiting(std::string_view awaits);

  // At most this many wait; beyond them the oldest is dropped, with a warning.
  static constexpr std::size_t kMaxReports = 1000;

  // For the commit, which carries the outbox in its record.
  // All that is to be in the record of the next commit, oldest first.
  static Json ForRecord();
  // What stays once the commit's reports were handed over.
  static Json Kept();
  // Whether the next commit has reports to write even without a file.
  static bool Changed();
  // The commit that holds `ForRecord()` is on disk: hands over what may go.
  static void Committed();
  // The commit that was to hold the reports posted since the last one cannot be written, or not yet: hands over the
  // outright ones among them at once. Those taken leave the outbox; a record on disk that holds one all the same hands
  // it over again at a launch, and its service drops that copy by its id.
  static void Unwritten();
  // What a record that a launch found holds.
  static void Restore(const Json& reports);
};

}  // namespace tidemates
