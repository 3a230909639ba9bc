// What is the same in every deployment of one product: the outside SDKs, their identifiers and the legal pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/deployment_environment.h"
#include "engine/scene/component.h"

namespace tidemates {

struct SKUProfileAsset {
  // Paths of the templates that hold SDK components.
  std::vector<std::string> SDKTemplates;
  DeploymentEnvironment Environment;
};

struct SKUManagerAsset {
  static constexpr char kDefaultPath[] = "Core/SKUManager";

  // Reads the built-in resource {"ActiveSKU": resource path}; none when it is missing.
  static std::optional<SKUManagerAsset> Load(std::string_view path = kDefaultPath);

  std::optional<SKUProfileAsset> ActiveSKU;
};

// Fills `Project::Environment` from the active profile.
void LoadProjectEnvironment(const std::optional<SKUManagerAsset>& manager = SKUManagerAsset::Load());

// Creates the active profile's SDK templates below its object, which it keeps across scenes.
class SKUInitializer : public Component {
 public:
  static void Describe(Schema<SKUInitializer>& schema) { schema.Field("skuManager", &SKUInitializer::skuManager_); }

  void CreateSDKs(const SKUProfileAsset& profile);

 private:
  void OnCreated() override;

  std::string skuManager_ = SKUManagerAsset::kDefaultPath;
};

}  // namespace tidemates
