// The report of the last import of dives in the state, kept in the user's defaults across
// launches.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/util/date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its report is announced as the state's
/// `Field::lastImport`.
class StoreImport {
public:
    struct LastImport {
        ostrakel::Date at;
        /// Read again in the language and units of the moment; one read from the defaults at
        /// launch too, from its kept form, or as it was written without one.
        Said said;

        std::string text() const { return said.shown(); }

        friend bool operator==(const LastImport&, const LastImport&) = default;
    };

    explicit StoreImport(Store& store);

    static constexpr std::string_view lastImportTextKey = "lastImportText";
    /// The same kept (`SaidCoding`), when it can be written down; absent in older files.
    static constexpr std::string_view lastImportKeptKey = "lastImportKept";
    /// Seconds since 1970.
    static constexpr std::string_view lastImportAtKey = "lastImportAt";
    /// When the last import of dives finished and its summary; kept across launches.
    const std::optional<LastImport>& lastImport() const { return lastImport_; }
    /// Records `said` as the last import, now, and keeps its text as it reads now and its kept
    /// form across launches; publishes `Field::lastImport`.
    void noteImport(Said said);

private:
    friend class Store;

    void readLastImport();

    Store& store_;
    std::optional<LastImport> lastImport_;
};

} // namespace trevanor
