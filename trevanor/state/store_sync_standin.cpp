// Temporary stand-in of the sync driver's entry points, so that the account operations build
// before the driver lands.
#include "trevanor/state/store.hpp"

namespace trevanor {

void Store::syncNow(bool /*quiet*/) {}

ostrakel::AutoSyncDriver& Store::autoSync() {
    static ostrakel::AutoSyncDriver driver;
    return driver;
}

} // namespace trevanor
