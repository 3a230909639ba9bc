/*
 * Reports move through four lists in one `Box`. Posting puts them in `fresh` or `gathered`,
 * `ForRecord` moves both into `sealed` as the commit's record is made, and `Committed` moves
 * `sealed` into `kept` and offers all of `kept` to the takers. What a taker declines stays in
 * `kept` for the next round. Before `Restore` turns `holding` on, each post runs `Committed`
 * itself, so nothing waits for a commit. `Release`, `Withdraw` and `Awaiting` search all four
 * lists, since a report may be at any stage when its condition is settled.
 */
#include "engine/base/outbox.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/base/digest.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

namespace tidemates {
namespace {

struct Box {
  std::map<std::string, Outbox::Taker, std::less<>> takers;
  // In a record on disk, and not yet taken: oldest first.
  std::vector<Report> kept;
  // In the record of a commit that is being made, or that failed and is to be made again.
  std::vector<Report> sealed;
  // Posted for the frame's commit, and gathered for it, which go after.
  std::vector<Report> fresh;
  std::vector<Report> gathered;
  // A report that a record holds has been released or withdrawn since.
  bool changed = false;
  // Until the files are held in commits, reports leave at once.
  bool holding = false;
};

Box& TheBox() {
  static Box& box = *new Box;
  return box;
}

std::size_t Count(const Box& box) {
  return box.kept.size() + box.sealed.size() + box.fresh.size() + box.gathered.size();
}

// The oldest goes first, from wherever it waits.
void MakeRoom(Box& box) {
  // Runs before a report is added, so with 1000 waiting one goes and the newcomer makes it 1000
  // again.
  if (Count(box) < Outbox::kMaxReports) return;
  Log::Warning("{} reports wait for their services; the oldest is dropped", Count(box));
  // The lists are in order of age, so the front of the first one that is not empty is the oldest.
  for (std::vector<Report>* reports : {&box.kept, &box.sealed, &box.fresh, &box.gathered}) {
    if (!reports->empty()) {
      reports->erase(reports->begin());
      // A record on disk may still hold the dropped report, so the next commit has to write the
      // outbox anew.
      box.changed = true;
      return;
    }
  }
}

Json ToJson(const std::vector<Report>& reports, Json json = Json::array()) {
  for (const Report& report : reports) {
    Json entry = {{"id", report.id}, {"service", report.service}, {"body", report.body}};
    if (!report.awaits.empty()) entry["awaits"] = report.awaits;
    if (report.outright) entry["outright"] = true;
    json.push_back(std::move(entry));
  }
  return json;
}

// A service that cannot take a report now gets it again after the next commit; one whose taking fails for good drops
// it, rather than fail at every commit.
bool HandOver(const Box& box, const Report& report) {
  if (!report.awaits.empty()) return false;
  const auto taker = box.takers.find(report.service);
  if (taker == box.takers.end()) return false;
  try {
    return taker->second(report);
  } catch (const std::exception& error) {
    Log::Error("A report to {} was dropped: {}", report.service, error.what());
    return true;
  }
}

void HandOverKept(Box& box) {
  // Taken out before any taker runs: a taker that posts may change `box.kept`, but not the list
  // being walked. Those declined go back in their old order.
  std::vector<Report> waiting = std::exchange(box.kept, {});
  for (Report& report : waiting) {
    if (!HandOver(box, report)) box.kept.push_back(std::move(report));
  }
}

template <typename Change>
void EachWaiting(Box& box, std::string_view awaits, Change change) {
  for (std::vector<Report>* reports : {&box.kept, &box.sealed, &box.fresh, &box.gathered}) {
    // An empty `awaits` matches nothing; otherwise `Withdraw("")` would drop every report that
    // waits for nothing.
    change(*reports, [awaits](const Report& report) { return !awaits.empty() && report.awaits == awaits; });
  }
}

}  // namespace

void Outbox::Serve(const std::string& service, Taker take) {
  Box& box = TheBox();
  box.takers[service] = std::move(take);
  // Covers only reports that are already in `kept`; fresh ones still have to go through their
  // commit.
  HandOverKept(box);
}

namespace {

std::string PostReport(Report report) {
  Box& box = TheBox();
  MakeRoom(box);
  // Drawn from the secure source, so that a seeded run does not repeat the ids of an earlier one.
  report.id = ToHex(Random::SecureBytes(12));
  // Copied before the move, as the report may have left by the time the id is returned.
  std::string id = report.id;
  box.fresh.push_back(std::move(report));
  if (!box.holding) Outbox::Committed();
  return id;
}

}  // namespace

std::string Outbox::Post(std::string service, Json body, std::string awaits) {
  return PostReport({.service = std::move(service), .body = std::move(body), .awaits = std::move(awaits)});
}

std::string Outbox::PostOutright(std::string service, Json body) {
  return PostReport({.service = std::move(service), .body = std::move(body), .outright = true});
}

void Outbox::Gather(const std::string& service, const std::function<void(Json& body)>& add) {
  Box& box = TheBox();
  auto report = std::ranges::find(box.gathered, service, &Report::service);
  if (report == box.gathered.end()) {
    MakeRoom(box);
    box.gathered.push_back({.id = ToHex(Random::SecureBytes(12)), .service = service, .body = Json::object()});
    // Adding may have moved the vector's storage, so the iterator is taken again.
    report = std::prev(box.gathered.end());
  }
  add(report->body);
  // While nothing is held, the report leaves here, so each call makes one of its own.
  if (!box.holding) Committed();
}

// A released report leaves among the reports of the commit that releases it, in their order.
void Outbox::Release(std::string_view awaits) {
  Box& box = TheBox();
  // Collected aside because `box.fresh` is itself among the lists being walked.
  std::vector<Report> released;
  EachWaiting(box, awaits, [&](std::vector<Report>& reports, const auto& matches) {
    for (auto report = reports.begin(); report != reports.end();) {
      if (!matches(*report)) {
        ++report;
        continue;
      }
      released.push_back(std::move(*report));
      // `HandOver` refuses a report as long as this is set.
      released.back().awaits.clear();
      report = reports.erase(report);
      box.changed = true;
    }
  });
  std::ranges::move(released, std::back_inserter(box.fresh));
  if (!box.holding) Committed();
}

void Outbox::Withdraw(std::string_view awaits) {
  Box& box = TheBox();
  EachWaiting(box, awaits, [&](std::vector<Report>& reports, const auto& matches) {
    box.changed |= std::erase_if(reports, matches) > 0;
  });
}

std::vector<Report> Outbox::Awaiting(std::string_view awaits) {
  Box& box = TheBox();
  std::vector<Report> found;
  EachWaiting(box, awaits, [&](std::vector<Report>& reports, const auto& matches) {
    std::ranges::copy_if(reports, std::back_inserter(found), matches);
  });
  return found;
}

Json Outbox::ForRecord() {
  Box& box = TheBox();
  // Appends to what a failed commit left in `sealed`. With A kept, B sealed, C fresh and D
  // gathered, the record reads A, B, C, D, and `sealed` then holds B, C, D.
  for (std::vector<Report>* reports : {&box.fresh, &box.gathered}) {
    std::ranges::move(*reports, std::back_inserter(box.sealed));
    reports->clear();
  }
  return ToJson(box.sealed, ToJson(box.kept));
}

Json Outbox::Kept() { return ToJson(TheBox().kept); }

bool Outbox::Changed() {
  const Box& box = TheBox();
  // `kept` alone does not count, since reports that merely wait there are already in a record.
  return box.changed || !box.sealed.empty() || !box.fresh.empty() || !box.gathered.empty();
}

void Outbox::Committed() {
  Box& box = TheBox();
  for (std::vector<Report>* reports : {&box.sealed, &box.fresh, &box.gathered}) {
    // Reports posted after `ForRecord` are not in the record just written, so they stay for the
    // next commit.
    if (reports != &box.sealed && box.holding) continue;
    std::ranges::move(*reports, std::back_inserter(box.kept));
    reports->clear();
  }
  box.sealed.clear();
  box.changed = false;
  HandOverKept(box);
}

void Outbox::Unwritten() {
  Box& box = TheBox();
  // `gathered` is left out because `Gather` never makes an outright report.
  for (std::vector<Report>* reports : {&box.sealed, &box.fresh}) {
    std::vector<Report> waiting = std::exchange(*reports, {});
    for (Report& report : waiting) {
      // The order of the tests matters: a report that is not outright must not reach its taker
      // before its commit is on disk.
      if (!report.outright || !HandOver(box, report)) reports->push_back(std::move(report));
    }
  }
}

void Outbox::Restore(const Json& reports) {
  Box& box = TheBox();
  // From here on posts wait for a commit instead of leaving at once.
  box.holding = true;
  box.kept.clear();
  // Anything but an array counts as an empty outbox.
  for (const Json& entry : reports.is_array() ? reports : Json::array()) {
    const std::optional<std::string> id = AsText(Member(entry, "id"));
    const std::optional<std::string> service = AsText(Member(entry, "service"));
    if (!id || !service) {
      Log::Error("The outbox holds a report that names no id or service: {}", DumpJson(entry));
      continue;
    }
    box.kept.push_back({.id = *id,
                        .service = *service,
                        .body = Member(entry, "body"),
                        .awaits = AsText(Member(entry, "awaits")).value_or(""),
                        .outright = Member(entry, "outright") == true});
  }
  // Services that called `Serve` earlier get their reports now; the others get them when they do.
  HandOverKept(box);
}

}  // namespace tidemates
