#include "online/backend/firebase_manager.h"

namespace tidemates {

REGISTER_COMPONENT(FirebaseManager);

}  // namespace tidemates
