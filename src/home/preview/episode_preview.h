// One episode as a row: its cover, name and blurb.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;

// Incomplete: has no button, no entry and no completed, locked or unreleased look.
class EpisodePreview : public Component {
 public:
  static void Describe(Schema<EpisodePreview>& schema);

  // `texts` are the episode's name and blurb.
  void Init(const std::string& book_key, const std::vector<std::string>& texts, int episode_id, int anim_delay,
            std::vector<Action> callbacks, bool completed, bool unreleased);

 private:
  Ref<Label> title_;
  Ref<Label> resume_;
  Ref<Image> cover_;
};

}  // namespace tidemates
