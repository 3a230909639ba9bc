// A gallery of the cast that a scene lays out by hand. It shows those on the current book's list of members met, where
// the cast page goes by their cards.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "home/cast/couple_view.h"

namespace tidemates {

class AutofocusScroll;
class NarrativeVarsRAM;
class TidemateBioInfo;

class TidematePhoto : public Component {
 public:
  static void Describe(Schema<TidematePhoto>& schema) { schema.Field("tidemateKey", &TidematePhoto::tidemateKey); }

  std::string tidemateKey;
};

class TidematesBio : public Component {
 public:
  static void Describe(Schema<TidematesBio>& schema);

  void Initialize();
  void Select(const std::string& name, bool do_auto_focus);
  void SelectAndCenter(const std::string& name) { Select(name, false); }

 private:
  Ref<TidemateBioInfo> FindPortrait(const std::string& name) const;
  void ShowTexts(const std::string& key);
  void ShowAvatar(const std::string& key);
  void ShowCouple(const std::string& key);
  void MarkPortrait(const Ref<TidemateBioInfo>& portrait);

  // Each is named by its cast key.
  std::vector<Ref<TidemateBioInfo>> tidematesBioInfo_;
  std::vector<Ref<SceneObject>> photos_;
  Ref<Label> tidemateName_;
  Ref<Label> age_;
  Ref<Label> job_;
  Ref<Label> interests_;
  Ref<SceneObject> avatarParent_;
  Ref<SceneObject> selection_;
  Ref<SceneObject> shadow_;
  Ref<SceneObject> panelRoot_;
  Ref<AutofocusScroll> autofocus_;
  CoupleView couple_;

  Ref<NarrativeVarsRAM> varsRAM_;
  // By lower-case key, as `currentAvatar_` is.
  std::map<std::string, Ref<SceneObject>> avatars_;
  std::string currentAvatar_;
};

class TidematesManager : public Component {
 public:
  static void Describe(Schema<TidematesManager>& schema);

  void Select(const std::string& name);
  void BackToPhotos() { ShowBio(false); }

 private:
  void OnStarted() override;
  void OnEnabled() override;
  void ShowBio(bool shown);
  Routine CR_Select(std::string name);

  Ref<SceneObject> photos_;
  Ref<SceneObject> bio_;
  Ref<TidematesBio> tidematesBio_;
  std::vector<Ref<TidematePhoto>> photoList_;
  bool lockedUI_ = false;
};

}  // namespace tidemates
