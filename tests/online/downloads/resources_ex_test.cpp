/*
 * Imports folders of files as bundles and checks what the resource lookups then give. ResourcesEx
 * and Resources answer from the newest import before what is built in, while VResources keeps the
 * first result it loaded. Import writes real files below the fixture's folder and hands that
 * folder over, so the order of the calls decides which content wins.
 */
#include "online/downloads/resources_ex.h"

#include "online/downloads/v_resources.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

class ResourcesExTest : public AppTest {
 protected:
  void Import(const std::string& name, const std::map<std::string, std::string>& files) {
    const Path root = folder.Root() / name;
    // A failed write leaves only Import, before the bundle is imported; the test that called it
    // runs on.
    for (const auto& [file, content] : files) ASSERT_TRUE(WriteFile(root / file, content));
    ResourcesEx::ImportBundleResources(name, *OpenFolder(root));
  }

  const std::string assets{ResourcesEx::AB_HEADER2};
};

TEST_F(ResourcesExTest, TheNewestBundleReplacesWhatIsBuiltIn) {
  const auto built_in = ResourcesEx::LoadText("Data/Config");
  Import("first", {{assets + "Data/Config.json", "first"}, {assets + "Data/savegame.png", ""}});
  // The path differs from the first bundle's in header and letter case and still replaces its
  // entry. A file under none of the headers is logged and passed over.
  Import("second", {{std::string(ResourcesEx::AB_HEADER3) + "data/config.json", "second"},
                    {std::string(ResourcesEx::AB_HEADER_SC) + "/beach.png", ""},
                    {"Elsewhere/stray.txt", ""}});
  EXPECT_EQ(ResourcesEx::LoadText("DATA/Config"), "second");
  EXPECT_EQ(Resources::LoadText("Data/Config"), "second");
  EXPECT_TRUE(Logged("Invalid resource path!: elsewhere/stray"));
  EXPECT_FALSE(Logged("beach"));

  // The entry exists but is a picture, so asking for it as text gives nothing and logs the
  // mismatch.
  EXPECT_FALSE(ResourcesEx::LoadText("Data/savegame"));
  EXPECT_TRUE(Logged("ERROR - Parcel Mismatch?" + assets + "data/savegame.png"));

  ResourcesEx::Reset();
  EXPECT_EQ(ResourcesEx::LoadText("Data/Config"), built_in);
}

TEST_F(ResourcesExTest, AFaultyDownloadIsLoggedAndGivesNothing) {
  Import("bundle", {{assets + "Popups/Faulty.xml", "<Object"}});
  EXPECT_FALSE(ResourcesEx::LoadTemplate("popups/faulty"));
  EXPECT_TRUE(Logged("EXCEPTION IN RESOURCES:"));
}

TEST_F(ResourcesExTest, TheCachedLoaderKeepsWhatItLoadedFirst) {
  using ResourcesEx::TextAsset;
  // A miss is not kept: the same name is found once a bundle brings it.
  EXPECT_FALSE(VResources::Load<TextAsset>("note"));
  Import("first", {{assets + "note.txt", "first"}});
  VResources::LoadAsync<TextAsset>("Assets/Note");
  // The load must finish before the second import, or "second" could be what the loader keeps.
  game.Step(2);
  Import("second", {{assets + "note.txt", "second"}});

  EXPECT_EQ(VResources::Load<TextAsset>("NOTE"), "first");
  EXPECT_FALSE(VResources::getPendingAsync("note"));
  // "mine" would be the fallback, and goes unused because the name is already loaded.
  EXPECT_EQ(VResources::LoadRES<TextAsset>("note", "mine"), "first");
  EXPECT_EQ(VResources::LoadPNG("absent").Name(), "missing.icon");
}

}  // namespace
}  // namespace tidemates
