#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(LibraryData);

}  // namespace tidemates
