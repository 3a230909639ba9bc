/*
 * Checks that a deployment has the settings it needs and fills the platform's name into the bundle
 * list's file name.
 */
#include "core/config/deployment_accessor.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>

#include "engine/platform/platform.h"

namespace tidemates {

bool DeploymentAccessor::IsValid() const {
  // A missing BUNDLES_VERSION does not fail the check, since its getter then gives "Store".
  const std::array required{SERVERDATA_URL(),    DATABASE_URL(),      DATABASE_ENV(),   READ_BUCKET(),
                            BUNDLES_JSON_FILE(), LIBRARY_FILE_NAME(), BUNDLES_VERSION()};
  return std::ranges::none_of(required, &std::string::empty);
}

std::string DeploymentAccessor::BUNDLES_JSON_FILE() const {
  // Static, so the pattern is compiled once; it ignores case, so "{platform}" is replaced too.
  static const RE2 kPlaceholder(R"((?i)\{PLATFORM\})");
  std::string name = Variable("BUNDLES_JSON_FILE");
  RE2::GlobalReplace(&name, kPlaceholder, Platform::Current().Name());
  return name;
}

}  // namespace tidemates
