/*
 * Checks which deployment is selected at launch, what a link may change, how loosely its
 * configuration is read and how the SDK objects are created. Selection takes launch arguments and
 * leaves its result in the global Game::Deployment, which the tests then question. The last choice
 * is remembered, so the order of the calls within a test matters.
 */
#include "core/config/deployment_selection.h"
#include "core/config/product_profile.h"
#include "engine/net/url.h"
#include "support/app_fixture.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

class DeploymentTest : public UnstartedAppTest {
 protected:
  static std::string Select(const LaunchArguments& arguments) {
    LoadDeployment(LaunchConfigAsset::Load(), arguments);
    return Game::Deployment.Environment().EnvironmentId;
  }
};

TEST_F(DeploymentTest, PrefersTheVariableThenTheLinkThenTheLastChoice) {
  // With no earlier choice to return to, an unknown id ends at production.
  EXPECT_EQ(Select({.deployment_id = "nope"}), "production");
  EXPECT_TRUE(Logged("Missing deployment config for id `nope`"));
  EXPECT_TRUE(Game::Deployment.IsValid());
  EXPECT_FALSE(Game::Deployment.DEBUG_TOOLS());

  // The plus sign decodes to a space, which is trimmed, and the case is ignored, so this selects
  // "qa".
  const std::string link = "tidemates://open?deployment=+QA";
  EXPECT_EQ(Select({.deep_link = link, .deployment_id = "production"}), "production");
  EXPECT_EQ(Select({.deep_link = link}), "qa");
  // The same unknown id now leads to "qa", the choice remembered from the link.
  EXPECT_EQ(Select({.deployment_id = "nope"}), "qa");
  EXPECT_TRUE(Game::Deployment.IsValid() && Game::Deployment.HasFlag("dev") && Game::Deployment.DEBUG_TOOLS());
}

TEST_F(DeploymentTest, OnlyADevelopmentBuildTakesAConfigurationFromALink) {
  const std::string link = "tidemates://open?deploymentConfig=" + UrlEncode(R"({"Deployments": {"production": {
      "Environment": {"LOG_LEVEL": "verbose", "backend/apiKey": "s3cret"}, "Flags": ["DEBUG_TOOLS"]}}})");
  Select({.deep_link = link});
  EXPECT_FALSE(Game::Deployment.DEBUG_TOOLS());
  Select({.deep_link = link, .development_build = true});
  EXPECT_TRUE(Game::Deployment.DEBUG_TOOLS());
  // The warning names the deployment only. Values such as the key must not reach the log.
  EXPECT_TRUE(Logged("Selected deployment is incomplete or invalid`production`"));
  EXPECT_FALSE(Logged("s3cret"));
}

TEST_F(DeploymentTest, ReadsNamesLooselyAndValuesAsText) {
  DeploymentConfigAsset config;
  ASSERT_TRUE(config.LoadFromJson(R"({"deployments": {"x": {"environment": {
      " n ": 3, "NARRATIVE_IMPORTER": false, "BUNDLES_VERSION": "", "BUNDLES_JSON_FILE": "b_{platform}.json"}}}})"));
  // A refused configuration leaves the earlier one in place, so "x" is still there for the round
  // trip below.
  EXPECT_FALSE(config.LoadFromJson(R"({"Deployments": {"y": {"Flags": [null]}}})"));
  ASSERT_TRUE(config.LoadFromJson(config.ToJson()));

  const DeploymentAccessor deployment(config.TryGetEnvironment(" X ").value());
  EXPECT_EQ(deployment.Variable("N "), "3");
  EXPECT_TRUE(deployment.NarrativeImporterDisabled());
  // An empty value counts as given; the default "Store" applies only when the variable is absent.
  EXPECT_EQ(deployment.BUNDLES_VERSION(), "");
  EXPECT_EQ(DeploymentAccessor().BUNDLES_VERSION(), "Store");
  EXPECT_EQ(deployment.BUNDLES_JSON_FILE(), "b_Android.json");
  EXPECT_THROW(LoadDeployment(LaunchConfigAsset{.DeploymentConfig = config}, {}), DataError);
}

TEST_F(DeploymentTest, TheProductProfilesSDKsOutliveTheScene) {
  test::MountFiles({{"SDK/Ads.xml", "<Object/>"}, {"SDK/Push.xml", "<Object/>"}, {"Scenes/Next.xml", "<Scene/>"}});
  const auto initializer = SceneObject::Create("SDKs")->AddComponent<SKUInitializer>();
  // The empty template name is skipped, so three entries give two children, which stay below the
  // initializer's object through the change of scene.
  initializer->CreateSDKs({.SDKTemplates = {"SDK/Ads", "", "SDK/Push"}, .Environment = {}});
  Scenes::LoadNow("Next");
  game.Step();
  ASSERT_EQ(initializer->Object()->Children().size(), 2u);
  EXPECT_TRUE(initializer->Object()->Child(1)->Name().starts_with("Push"));
}

}  // namespace
}  // namespace tidemates
