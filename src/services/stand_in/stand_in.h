// The common ground of the stand-ins, which take the place of outside SDKs and work offline.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "services/services.h"
#include "services/stand_in/journal.h"
#include "services/stand_in/outcomes.h"
#include "services/stand_in/sheet.h"

namespace tidemates::services {

// What all stand-ins share. It is installed like a service, which is how a test reaches it.
class StandInDesk final : public Service {
 public:
  StandInDesk(Path state_folder, Path journal_file, std::string device_locale)
      : folder(std::move(state_folder)),
        locale(std::move(device_locale)),
        journal(std::move(journal_file)),
        outcomes(folder / "outcomes.json") {}

  // Such as "US"; that too when the locale names none.
  std::string Region() const;

  const Path folder;
  const std::string locale;
  Journal journal;
  Outcomes outcomes;
};

class StandIn {
 protected:
  // `name` heads its journal entries and names its state file.
  explicit StandIn(std::string name);

  void Note(std::string_view event, const Json& details = nullptr) const;
  // Several entries that a kill leaves all or none of; each event is headed by the stand-in's name.
  bool Note(std::vector<Journal::Entry> entries) const;
  std::string OutcomeOf(const Decision& decision) const { return desk_->outcomes.Get(decision); }
  // The outcome that was set or, when that is `kAsk`, the one that the player picks on `sheet`. Takes a frame at least.
  Task<std::string> Decide(const Decision& decision, Sheet sheet) const;

  // Whether `report` is new, and so to be journalled with its id; false for a second copy. The journal is what such a
  // stand-in was told, so the ids it holds are those taken. An empty id is always new.
  bool Takes(const std::string& report);

  // A random id that is made on first use and kept.
  std::string KeptId(const std::string& key);
  bool SaveState() const;

  const std::shared_ptr<StandInDesk> desk_;
  Json state_;  // Outlasts the process once saved.

 private:
  std::string name_;
  std::optional<std::set<std::string>> reports_;
};

// Installs `desk` and a stand-in for every outside SDK. Addresses are then only journalled.
void InstallStandIns(std::shared_ptr<StandInDesk> desk);

}  // namespace tidemates::services
