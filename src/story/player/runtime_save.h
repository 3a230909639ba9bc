// The history of one run of an episode, and the form of its autosave file: a step for every line shown and every
// option chosen, each with the stage as it then stood.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/schema.h"

namespace tidemates {

// Who stands where. Ids 0 and 1 are the on-stage slots, and those from kFirstCard the cards of the top bar.
struct RuntimeSaveGroup {
  static constexpr int kFirstCard = 2;

  int id = -1;
  std::string name = {};
  std::string skin = {};  // The name of an AvatarDress.

  std::string Pack() const;
  static RuntimeSaveGroup Unpack(const std::string& packed);  // A damaged entry has the id -1.
};

struct RuntimeSceneItem {
  std::string name;
  std::string anim = "In";
  std::string dress = {};
  int numChanges = 0;

  std::string Pack() const;
  static RuntimeSceneItem Unpack(const std::string& packed);
};

struct RuntimeSaveItem {
  static constexpr int kLine = -1;

  std::string id = "0";  // Of the line, or of the chosen option's line.
  int option = kLine;    // The chosen button.
  std::string tag = "Unset";
  std::vector<std::string> groups = {};  // Packed RuntimeSaveGroups.
  Json skins = {};                       // The cast's scene looks by name; null without any.
  std::string scn = {};                  // A packed RuntimeSceneItem.

  RuntimeSceneItem getScene() const { return scn.empty() ? RuntimeSceneItem() : RuntimeSceneItem::Unpack(scn); }
  static void Describe(Schema<RuntimeSaveItem>& schema);
};

struct RuntimeSave {
  std::string bookKey;
  int bookID = 0;
  int episodeID = 0;  // 0 marks a test level.
  std::string timestamp;
  std::string fullPath;  // Of the program.
  std::string md5;       // Of the program.
  std::string version;
  std::string view;
  std::vector<RuntimeSaveItem> VM;
  std::vector<std::string> Cards;  // Packed character cards met in the run.
  int progressID = 0;              // The next step to replay.

  static void Describe(Schema<RuntimeSave>& schema);
  std::string GetJSON() const;

  bool HasStep() const { return progressID >= 0 && progressID < std::ssize(VM); }
  // Each gives null past the end.
  const RuntimeSaveItem* GetCurrentStep() const;
  const RuntimeSaveItem* GetNextStep();
  const RuntimeSaveItem* getLast() const;
};

// The books that have an autosave file, for when there is no catalogue to name them.
std::set<std::string> BooksWithAutosave();

}  // namespace tidemates
