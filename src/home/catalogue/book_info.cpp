/*
 * Binds the fields of a book's information to their names in the data, and tells whether a closet
 * event is running. A name given in a `Describe` has to match the book files, whatever the member
 * is called.
 */
#include "home/catalogue/book_info.h"

#include "core/time/network_time.h"

namespace tidemates {

void BookInfo::ClosetEvent::Describe(Schema<ClosetEvent>& schema) {
  schema.Field("startTS", &ClosetEvent::startTS);
  schema.Field("endTS", &ClosetEvent::endTS);
  schema.Field("label", &ClosetEvent::label);
  schema.Field("info", &ClosetEvent::info);
  schema.Field("items", &ClosetEvent::items);
}

bool BookInfo::ClosetEvent::IsActive() const {
  // Both ends are exclusive. With a start of 100 and an end of 200, the time 150 gives -50 and 50,
  // so the event is active; at exactly 100 or 200 one side is zero and it is not.
  return NetworkTime::SecondsTo(startTS) < 0 && NetworkTime::SecondsTo(endTS) > 0;
}

void BookInfo::SeasonClosetConfig::Describe(Schema<SeasonClosetConfig>& schema) {
  schema.Field("defaultSection", &SeasonClosetConfig::defaultSection);
  schema.Field("unlocks", &SeasonClosetConfig::unlocks);
}

void BookInfo::Describe(Schema<BookInfo>& schema) {
  schema.Field("tag", &BookInfo::tag);
  schema.Field("version", &BookInfo::version);
  schema.Field("modules", &BookInfo::modules);
  schema.Field("myAvatar", &BookInfo::myAvatar);
  schema.Field("avatarsInfo", &BookInfo::avatarsInfo);
  schema.Field("closetPrices", &BookInfo::closetPrices);
  schema.Field("closetQuestLock", &BookInfo::closetQuestLock);
  schema.Field("closetGroups", &BookInfo::closetGroups);
  schema.Field("closetEvents", &BookInfo::closetEvents);
  schema.Field("closetNewItems", &BookInfo::closetNewItems);
  schema.Field("closetConfig", &BookInfo::closetConfig);
  schema.Field("closetProperties", &BookInfo::closetProperties);
}

}  // namespace tidemates
