// Install attribution. It starts once the backend has a user, keeps the customer id equal to the player id, forwards ad
// revenue and sends the in-app events.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace tidemates {

class AppsFlyerSdk;

class AppsFlyerWrapper : public Component {
 public:
  static void Describe(Schema<AppsFlyerWrapper>& schema);

  // Each is followed by its twin in analytics. In debug mode neither is sent.

  // `type` is "character" during character creation, else "closet".
  static void Send_CharacterCustomizationGemsSpent(std::string_view type, std::string_view id, int price);
  static void Send_ChoiceGemsSpent(std::string_view id, int price);
  // `content` is "unlock_episode", "restart_episode" or "restart_volume"; `id` is the episode or the volume.
  static void Send_TicketSpent(std::string_view content, int id, int price);
  static void Send_ChoiceSelected(std::string_view id);
  static void Send_QuestCompleted(std::string_view id);
  static void Send_AppOpened();
  static void Send_StorepageViewed();
  static void Send_EpisodeComplete();
  static void Send_SeasonComplete();

  // Whether the backend has a player id.
  static bool CheckDependencies();

 private:
  void OnStarted() override;
  void OnTransparencyChecked();
  void OnInstanceId(const std::string& instance_id);
  void OnNewCUID(const std::string& new_id);
  void Initialize();
  void ForwardAdRevenue();

  // Left out, it is the one on the same object.
  Ref<AppsFlyerSdk> appsFlyer_;
  std::string currentCUID_ = "NONE";
  bool initComplete_ = false;
};

}  // namespace tidemates
