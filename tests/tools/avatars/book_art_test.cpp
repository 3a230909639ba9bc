// Holds each book's information against the art that the build made for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/resources.h"

namespace tidemates {
namespace {

class BookArt : public testing::TestWithParam<std::string> {
 protected:
  // Gives the items as section.id and drops what follows a slash in an id, so "3/red" in a section
  // "hair" would count as "hair.3". Ids that differ only after the slash merge in the set.
  std::set<std::string> OfferedItems() const {
    const nlohmann::json& avatar = info_["myAvatar"];
    std::set<std::string> items;
    const auto add_lists = [&](const nlohmann::json& lists) {
      for (const auto& [section, ids] : lists.items()) {
        // A skin's record holds its name, a string, beside its lists; without this check the inner
        // loop would take it for ids.
        if (!ids.is_array()) continue;
        for (const std::string id : ids) items.insert(section + "." + id.substr(0, id.find('/')));
      }
    };
    add_lists(avatar["props"]);
    add_lists(avatar["propsEpisodeUnlock"]);
    for (const nlohmann::json& skin : avatar["skins"]) {
      add_lists(skin);
      items.insert("skin." + skin["skin"].get<std::string>());
    }
    return items;
  }

  const std::filesystem::path folder_ =
      Resources::ShareFolder() / "../../bundles/books" / GetParam() / "Books/BooksData" / GetParam();
  // Must stay below folder_, since members are initialised in the order of their declaration.
  // Being const, it gains no key from operator[], so the keys that the tests ask for have to
  // exist.
  const nlohmann::json info_ = nlohmann::json::parse(std::ifstream(folder_ / (GetParam() + ".json")));
};

TEST_P(BookArt, EverythingOfferedOrCastIsDrawn) {
  std::vector<std::string> pictures;
  for (const std::string& item : OfferedItems()) pictures.push_back("Closet/" + item);
  for (const nlohmann::json& member : info_["avatarsInfo"]) {
    const std::string name = member["name"];
    pictures.insert(pictures.end(),
                    {"Avatars/Names/" + name, "SnapshotsHD/" + name + "_PIC", "Snapshots/" + name + "_IDLE_SWIMWEAR"});
  }
  // Lists that came out nearly empty would let the loop below pass with hardly anything looked at.
  ASSERT_GT(pictures.size(), 100u);
  for (const std::string& picture : pictures) EXPECT_TRUE(exists(folder_ / (picture + ".png"))) << picture;
}

TEST_P(BookArt, PricesLocksAndEventsNameOfferedItems) {
  std::vector<std::string> named = info_["closetNewItems"];
  for (const char* table : {"closetPrices", "closetQuestLock"}) {
    // These tables are keyed by item, so the names are in the keys and the values play no part
    // here.
    for (const auto& entry : info_[table].items()) named.push_back(entry.key());
  }
  for (const nlohmann::json& event : info_["closetEvents"])
    named.insert(named.end(), event["items"].begin(), event["items"].end());
  for (const nlohmann::json& group : info_["closetGroups"]) named.insert(named.end(), group.begin(), group.end());
  const std::set<std::string> offered = OfferedItems();
  for (const std::string& item : named) EXPECT_TRUE(offered.contains(item)) << item;
}

INSTANTIATE_TEST_SUITE_P(Books, BookArt, testing::Values("highward_1", "sunmere_4"));

}  // namespace
}  // namespace tidemates
