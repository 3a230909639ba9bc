#include "economy/quests/mobile_tab.h"

namespace tidemates {

REGISTER_COMPONENT(MobileTab);

void MobileTab::Describe(Schema<MobileTab>& schema) {
  schema.Field("key", &MobileTab::key);
  schema.Field("selected", &MobileTab::selected).Required();
  schema.Field("mainPage", &MobileTab::mainPage).Required();
  schema.Field("btt", &MobileTab::btt).Required();
}

void MobileTab::Unselect() {
  selected->SetActive(false);
  mainPage->SetActive(false);
}

void MobileTab::Select() {
  selected->SetActive(true);
  mainPage->SetActive(true);
}

}  // namespace tidemates
