#include "services/stand_in/sheet.h"

namespace tidemates::services {

// Incomplete: nothing is drawn; the first choice is taken.
Task<std::string> ShowSheet(Sheet sheet) { co_return sheet.choices.front().outcome; }

}  // namespace tidemates::services
