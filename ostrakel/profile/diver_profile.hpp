// The diver's personal and emergency data, one record per data folder.
#pragma once

#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/date_coding.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct DiverProfile {
    /// The identifier under which the one profile travels in record sync.
    static constexpr std::string_view syncID = "me";

    std::string name{};
    std::optional<Date> birthDate{};
    std::string phone{};
    std::string emergencyContactName{};
    std::string emergencyContactPhone{};
    std::string bloodType{};
    std::string medicalNotes{};
    std::string notes{};
    Date updatedAt = Date::now(); ///< the last change
    std::optional<Rebreather> rebreather{};
    std::optional<std::string> computer{}; ///< the diver's dive computer
    /// The account-bound plan defaults, always a JSON object; stored, never interpreted.
    std::optional<AnyJSON> planDefaults{};

    /// Name, contact and emergency texts, blood type and notes within their limits (user-perceived
    /// characters, inclusive), and a present rebreather valid.
    bool isValid() const;
    /// No data at all: every text empty (blanks count as data), nothing optional present, an
    /// empty `computer` aside. `updatedAt` plays no part.
    bool isEmpty() const;

    friend bool operator==(const DiverProfile&, const DiverProfile&) = default;
};

/// Every text and `updatedAt` always; the optional fields only when present. Throws
/// `EncodingError` for a date or a number that cannot be written.
nlohmann::json toJson(const DiverProfile& profile, DateCoding coding);

/// A missing or null key takes its default (`updatedAt`: `now`). A text or date of the wrong
/// kind throws `DecodingError`; a rebreather or computer that does not read, and plan defaults
/// that are not an object, are left absent. Throws `DecodingError` for anything but an object.
DiverProfile diverProfileFromJson(const nlohmann::json& json, DateCoding coding,
                                  Date now = Date::now());

/// "profile.json" of the data folder.
template <> struct RecordCoding<DiverProfile> {
    static DiverProfile decode(const nlohmann::json& json);
    static void encode(const DiverProfile& profile, nlohmann::json& out);
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::DiverProfile> {
    std::size_t operator()(const ostrakel::DiverProfile& profile) const noexcept;
};
