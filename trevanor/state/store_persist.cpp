// Saving the data folder at once and late, after a burst of changes.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <exception>

namespace trevanor {

bool Store::persist() {
    saveTimer_.stop();
    // An immediate save (quitting among them) takes the settings typed a moment ago along.
    settingsWrites_.flush();
    if (readOnly_) {
        return false; // the start-up message said so; nothing can be written
    }
    std::exception_ptr first;
    const auto attempt = [&first](auto&& write) {
        try {
            write();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    };
    attempt([this] { storage_->save(tech_, "current.json"); });
    attempt([this] { storage_->save(recPlanner_->rec_, "rec.json"); });
    attempt([this] { snapshot().save(*storage_); });
    defaults_.setText("units", std::string(ostrakel::toString(kits_->units_)));
    const bool ok = !first;
    if (!ok) {
        say(2, described(first));
    }
    emit persisted(ok);
    return ok;
}

void Store::persistLater() {
    saveTimer_.start(timing_.saveDelay);
}

} // namespace trevanor
