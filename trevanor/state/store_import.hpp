// The report of the last import of dives in the state, kept in the user's defaults across
// launches.
#pragma once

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
        std::string text;

        friend bool operator==(const LastImport&, const LastImport&) = default;
    };

    explicit StoreImport(Store& store);

    static constexpr std::string_view lastImportTextKey = "lastImportText";
    /// Seconds since 1970.
    static constexpr std::string_view lastImportAtKey = "lastImportAt";
    /// When the last import of dives finished and its summary; kept across launches.
    const std::optional<LastImport>& lastImport() const { return lastImport_; }
    /// Records `text` as the last import, now; publishes `Field::lastImport`.
    void noteImport(std::string text);

private:
    friend class Store;

    void readLastImport();

    Store& store_;
    std::optional<LastImport> lastImport_;
};

} // namespace trevanor
