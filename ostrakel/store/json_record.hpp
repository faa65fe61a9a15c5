// Stored records whose typed form is not built yet, carried as the JSON objects they are.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <string>
#include <string_view>

namespace ostrakel {

/// One element of a synced record list, kept as its JSON object. Reading requires an object
/// with a non-empty text "id"; anything else is refused (the store then holds the element
/// aside in its file). Written back exactly as held.
struct JsonRecord {
    AnyJSON value; ///< always an object with a non-empty text "id"

    /// The "id" text as stored.
    std::string id() const;
    /// The id lower-cased: records, held elements and sync keys are matched on this form.
    std::string matchId() const;

    friend bool operator==(const JsonRecord&, const JsonRecord&) = default;
};

/// A single-record file kept as its JSON object; reading requires an object.
struct JsonObjectRecord {
    AnyJSON value = AnyJSON::Object{};

    friend bool operator==(const JsonObjectRecord&, const JsonObjectRecord&) = default;
};

/// The key of one synced record: the collection, "/" and the record's id lower-cased.
std::string syncKey(std::string_view collection, std::string_view id);

} // namespace ostrakel
