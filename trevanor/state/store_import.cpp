// The report of the last import of dives, kept in the user's defaults across launches.
#include "trevanor/state/store.hpp"

#include "ostrakel/util/settings.hpp"

#include <cmath>

namespace trevanor {

void Store::readLastImport() {
    const auto text = defaults_.textValue(lastImportTextKey);
    const auto at = defaults_.doubleValue(lastImportAtKey);
    if (text && at && std::isfinite(*at)) {
        lastImport_ = LastImport{ostrakel::Date::fromSecondsSince1970(*at), *text};
    } else {
        lastImport_.reset();
    }
}

void Store::noteImport(std::string text) {
    const auto now = ostrakel::Date::now();
    defaults_.setText(lastImportTextKey, text);
    defaults_.setDouble(lastImportAtKey, now.secondsSince1970());
    lastImport_ = LastImport{now, std::move(text)};
    publish(Field::lastImport);
}

} // namespace trevanor
