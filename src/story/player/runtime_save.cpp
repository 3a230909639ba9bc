/*
 * Keeps a run's history in a form that can be written to text and replayed. The groups and the
 * scene of a step are strings with fields split by '|', made by Pack and read back by Unpack,
 * while the Describe functions name the fields that go into the JSON. Replay moves through VM with
 * progressID, which GetNextStep advances and the other getters leave alone.
 */
#include "story/player/runtime_save.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {

std::string RuntimeSaveGroup::Pack() const { return fmt::format("{}|{}|{}", id, name, skin); }

// Pieces after the third are ignored. "2|Otter|DAYWEAR" gives id 2, name "Otter" and skin
// "DAYWEAR".
RuntimeSaveGroup RuntimeSaveGroup::Unpack(const std::string& packed) {
  const std::vector<std::string> pieces = Split(packed, '|');
  if (pieces.size() >= 3) return {ParseInt(pieces[0]).value_or(0), pieces[1], pieces[2]};
  Log::Warning("Invalid Unpack of RuntimeSaveGroup: {}", packed);
  return {};
}

std::string RuntimeSceneItem::Pack() const { return fmt::format("{}|{}|{}|{}", name, anim, dress, numChanges); }

// A short entry is still used: fields without a piece keep their defaults, so "Beach|Out" gives an
// empty dress and 0 changes.
RuntimeSceneItem RuntimeSceneItem::Unpack(const std::string& packed) {
  const std::vector<std::string> pieces = Split(packed, '|');
  if (pieces.size() < 4) Log::Warning("Invalid Unpack of RuntimeSceneItem:{}", packed);
  RuntimeSceneItem scene;
  if (pieces.size() > 0) scene.name = pieces[0];
  if (pieces.size() > 1) scene.anim = pieces[1];
  if (pieces.size() > 2) scene.dress = pieces[2];
  if (pieces.size() > 3) scene.numChanges = ParseInt(pieces[3]).value_or(0);
  return scene;
}

void RuntimeSaveItem::Describe(Schema<RuntimeSaveItem>& schema) {
  schema.Field("id", &RuntimeSaveItem::id);
  schema.Field("option", &RuntimeSaveItem::option);
  schema.Field("tag", &RuntimeSaveItem::tag);
  schema.Field("groups", &RuntimeSaveItem::groups);
  schema.Field("skins", &RuntimeSaveItem::skins);
  schema.Field("scn", &RuntimeSaveItem::scn);
}

void RuntimeSave::Describe(Schema<RuntimeSave>& schema) {
  schema.Field("bookKey", &RuntimeSave::bookKey);
  schema.Field("bookID", &RuntimeSave::bookID);
  schema.Field("episodeID", &RuntimeSave::episodeID);
  schema.Field("timestamp", &RuntimeSave::timestamp);
  schema.Field("fullPath", &RuntimeSave::fullPath);
  schema.Field("md5", &RuntimeSave::md5);
  schema.Field("version", &RuntimeSave::version);
  schema.Field("view", &RuntimeSave::view);
  schema.Field("VM", &RuntimeSave::VM);
  schema.Field("Cards", &RuntimeSave::Cards);
  schema.Field("progressID", &RuntimeSave::progressID);
}

std::string RuntimeSave::GetJSON() const {
  Json json = ToJson(*this);
  // Only the JSON copy loses its empty fields; the steps in VM stay as they are.
  for (Json& step : json["VM"]) {
    if (step["groups"].empty()) step.erase("groups");
    if (step["skins"].empty()) step.erase("skins");
    if (step["scn"] == "") step.erase("scn");
  }
  return DumpJson(json, 2);
}

const RuntimeSaveItem* RuntimeSave::GetCurrentStep() const {
  if (HasStep()) return &VM[progressID];
  Log::Info("||  NO STEP FOR PLAYBACK. PROCESSED STEPS {}", progressID);
  return nullptr;
}

// The cursor moves even when no step is left: with 3 steps and progressID 3 this returns null and
// leaves 4. The pointer leads into VM, so it must not be kept while steps are added.
const RuntimeSaveItem* RuntimeSave::GetNextStep() {
  const RuntimeSaveItem* step = HasStep() ? &VM[progressID] : nullptr;
  ++progressID;
  if (!step) Log::Info("||  END OF PLAYBACK. PROCESSED STEPS {}", progressID);
  return step;
}

const RuntimeSaveItem* RuntimeSave::getLast() const {
  if (!VM.empty()) return &VM.back();
  Log::Info("INVALID VM SLOT:{}", VM.size());
  return nullptr;
}

}  // namespace tidemates
