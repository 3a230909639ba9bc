// One row of the season preview's list of episodes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Image;
class Label;

class EpisodePreview : public Component {
 public:
  static void Describe(Schema<EpisodePreview>& schema);

  // `texts` are the episode's name and summary, and `episode_id` counts from 1 across the book. A row that is neither
  // completed nor unreleased is playable when it has `callbacks`, and locked without. The greater `anim_delay`, the
  // further it slides in.
  void Init(const std::string& book_key, std::span<const std::string> texts, int episode_id, int anim_delay,
            const std::vector<Action>& callbacks, bool completed, bool unreleased);

  int episodeID = 0;

 private:
  Ref<Label> title_;
  Ref<SceneObject> titleLocked_;
  Ref<SceneObject> titleUnreleased_;
  Ref<Label> number_;
  Ref<Label> resume_;
  Ref<Image> cover_;
  Ref<Button> button_;
  Ref<SceneObject> groupAnim_;
  Ref<SceneObject> playableContent_;
  // Says that entering costs a ticket.
  Ref<SceneObject> playableContentTickets_;
  Ref<SceneObject> notPlayableContent_;
  Ref<SceneObject> contentCompleted_;
  Ref<SceneObject> contentUnreleased_;
};

}  // namespace tidemates
