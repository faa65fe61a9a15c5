// Which coach tours were seen, kept in the user's defaults for the whole process.
#include "trevanor/help/help_tour_store.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/settings.hpp"

#include <mutex>

namespace trevanor {

namespace ht = ostrakel::HelpTours;

HelpTourStore& HelpTourStore::notices() {
    static HelpTourStore* const object = new HelpTourStore;
    return *object;
}

bool HelpTourStore::suppressedBy(const ostrakel::LaunchEnvironment& env) {
    if (env.value("TREVANOR_HELP_TOURS") == "1") {
        return false;
    }
    if (env.value("TREVANOR_NO_SYNC")) {
        return true;
    }
    return env.nonEmptyValue("TREVANOR_SCREEN").has_value();
}

bool HelpTourStore::suppressed() {
    static const bool value = suppressedBy(ostrakel::LaunchEnvironment::process());
    return value;
}

void HelpTourStore::applyLaunchReset(ostrakel::Settings& defaults,
                                     const ostrakel::LaunchEnvironment& env) {
    if (env.value("TREVANOR_HELP_TOURS_RESET") == "1") {
        defaults.remove(ht::prefKey);
    }
}

ht::Seen HelpTourStore::seen(ostrakel::Settings& defaults) {
    static std::once_flag once;
    std::call_once(
        once, [&defaults] { applyLaunchReset(defaults, ostrakel::LaunchEnvironment::process()); });
    return ht::load(defaults);
}

void HelpTourStore::markSeen(ostrakel::Settings& defaults, std::string_view id) {
    ht::store(defaults, ht::markSeen(seen(defaults), id));
}

void HelpTourStore::skipAll(ostrakel::Settings& defaults) {
    ht::store(defaults, ht::skipAll(seen(defaults)));
    ht::setCoachSeen(defaults, true);
    emit notices().resetNote();
}

void HelpTourStore::reset(ostrakel::Settings& defaults) {
    // Stored as the empty set, not removed: a later launch reset has nothing to undo.
    ht::store(defaults, ht::reset());
    ht::setCoachSeen(defaults, false);
    emit notices().resetNote();
}

} // namespace trevanor
