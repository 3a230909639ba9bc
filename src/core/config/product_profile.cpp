/*
 * Reads which product profile is active and applies it in two independent places.
 * `LoadProjectEnvironment` copies its variables into `Project::Environment`, while
 * `SKUInitializer` loads the manager again by its own path and creates the SDK templates.
 */
#include "core/config/product_profile.h"

#include "core/app/app.h"
#include "core/config/deployment_json.h"
#include "engine/scene/templates.h"

namespace tidemates {

REGISTER_COMPONENT(SKUInitializer);

std::optional<SKUManagerAsset> SKUManagerAsset::Load(std::string_view path) {
  const std::optional<std::string> text = App::LoadBuiltInText(path);
  if (!text) return std::nullopt;
  const std::string active = AsText(Member(ParseJson(*text), "ActiveSKU")).value_or("");
  Log::Info("Active SKU Profile is: {}", active);

  SKUManagerAsset manager;
  if (const std::optional<std::string> profile_text = App::LoadBuiltInText(active)) {
    const Json profile = ParseJson(*profile_text);
    // The resource path of the profile doubles as the id of its environment.
    manager.ActiveSKU = {FromJson<std::vector<std::string>>(Member(profile, "SDKTemplates")),
                         ReadEnvironment(active, profile)};
  }
  return manager;
}

void LoadProjectEnvironment(const std::optional<SKUManagerAsset>& manager) {
  // Without a profile the id becomes "empty", which is itself not an empty string: `IsValid` is
  // true, and lookups give their fallbacks.
  Project::Environment =
      manager && manager->ActiveSKU ? manager->ActiveSKU->Environment : DeploymentEnvironment::Empty();
}

void SKUInitializer::OnCreated() {
  KeepAcrossScenes(Object());
  const std::optional<SKUManagerAsset> manager = SKUManagerAsset::Load(skuManager_);
  if (manager && manager->ActiveSKU) CreateSDKs(*manager->ActiveSKU);
}

void SKUInitializer::CreateSDKs(const SKUProfileAsset& profile) {
  for (const std::string& path : profile.SDKTemplates) {
    // An empty path in the list is skipped, and each created template is logged by name.
    if (!path.empty()) Log::Info(InstantiateTemplate(path, Object())->Name());
  }
}

}  // namespace tidemates
