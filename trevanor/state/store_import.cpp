// The report of the last import of dives, kept in the user's defaults across launches.
#include "trevanor/state/store_import.hpp"

#include "trevanor/state/said_coding.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/util/settings.hpp"

#include <cmath>

namespace trevanor {

namespace {
using Field = Store::Field;
}

StoreImport::StoreImport(Store& store) : store_(store) {}

void StoreImport::readLastImport() {
    const auto text = store_.defaults_.textValue(lastImportTextKey);
    const auto at = store_.defaults_.doubleValue(lastImportAtKey);
    if (text && at && std::isfinite(*at)) {
        const auto kept = store_.defaults_.textValue(lastImportKeptKey);
        auto said = kept ? SaidCoding::decode(*kept, *at, &DateForms::dateTimeText) : std::nullopt;
        // An id this version does not know (a newer version's file) reads as nothing: the text
        // stored beside it is shown instead.
        if (said && said->shown().empty()) {
            said.reset();
        }
        lastImport_ = LastImport{ostrakel::Date::fromSecondsSince1970(*at),
                                 said ? std::move(*said) : Said::asGiven(*text)};
    } else {
        lastImport_.reset();
    }
}

void StoreImport::noteImport(Said said) {
    const auto now = ostrakel::Date::now();
    store_.defaults_.setText(lastImportTextKey, said.shown());
    store_.defaults_.setDouble(lastImportAtKey, now.secondsSince1970());
    if (auto kept = SaidCoding::encode(said, now.secondsSince1970())) {
        store_.defaults_.setText(lastImportKeptKey, std::move(*kept));
    } else {
        store_.defaults_.remove(lastImportKeptKey);
    }
    lastImport_ = LastImport{now, std::move(said)};
    store_.publish(Field::lastImport);
}

} // namespace trevanor
