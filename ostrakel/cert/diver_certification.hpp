// One certification card of the diver: agency, level, number, dates, scan and verification.
#pragma once

#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

enum class CertificationAgency { padi, ssi, sdi, tdi, iantd, cmas, raid, naui, other };

template <> struct RawEnum<CertificationAgency> {
    static constexpr std::array cases{
        std::pair{CertificationAgency::padi, std::string_view{"padi"}},
        std::pair{CertificationAgency::ssi, std::string_view{"ssi"}},
        std::pair{CertificationAgency::sdi, std::string_view{"sdi"}},
        std::pair{CertificationAgency::tdi, std::string_view{"tdi"}},
        std::pair{CertificationAgency::iantd, std::string_view{"iantd"}},
        std::pair{CertificationAgency::cmas, std::string_view{"cmas"}},
        std::pair{CertificationAgency::raid, std::string_view{"raid"}},
        std::pair{CertificationAgency::naui, std::string_view{"naui"}},
        std::pair{CertificationAgency::other, std::string_view{"other"}},
    };
    static constexpr bool enumerable = true;
};

namespace DocumentParser {
struct CertificationDraft;
} // namespace DocumentParser

namespace CertificationText {
inline constexpr TextId otherAgency{618};
} // namespace CertificationText

/// The upper-cased code of a named agency; the catalogue's word for "other".
std::string label(CertificationAgency agency);

enum class CertificationStatus { selfUploaded, verified, expired };

/// "Self-uploaded", "Verified" or "Expired" in the current language.
std::string label(CertificationStatus status);

/// A card's confirmation by a verifier; only ever read from stored or pulled records.
struct CertificationVerification {
    Date verifiedAt;
    std::string verifiedBy;
    std::optional<std::string> reference{};

    friend bool operator==(const CertificationVerification&,
                           const CertificationVerification&) = default;
};

/// A card as the diver keeps it. Texts are as typed; nothing is validated here.
struct DiverCertification {
    Uuid id = Uuid::random();
    CertificationAgency agency = CertificationAgency::padi;
    std::string agencyName{}; ///< used only for `other`
    std::string level{};      ///< as written on the card
    std::string number{};
    std::optional<Date> issueDate{};
    std::optional<Date> expirationDate{}; ///< absent: never expires
    std::string instructor{};
    std::string diveCenter{};
    std::string notes{};
    std::optional<std::string> fileName{}; ///< the scan inside the scan folder
    std::optional<CertificateFileType> fileType{};
    std::optional<std::int64_t> fileSize{};
    std::optional<std::string> originalFileName{};
    std::optional<CertificationVerification> verification{};
    Date createdAt = Date::now();
    Date updatedAt = createdAt;
    std::optional<std::string> levelOverride{}; ///< a level key chosen instead of reading `level`
    std::optional<Date> scanRemovedAt{};
    std::optional<bool> expiredAccepted{}; ///< keeps counting after its expiration date

    /// The typed name for `other` when not empty; otherwise the agency's label.
    std::string agencyLabel() const;
    /// `agencyLabel` and `level`, the empty ones left out, joined with " · ".
    std::string title() const;
    /// Expired before `now`, else verified when it carries a verification, else self-uploaded.
    CertificationStatus status(Date now) const;
    /// The expiration date lies strictly before `now`.
    bool isExpired(Date now) const;
    /// Whether both dates are known and the expiry comes before the issue: such dates are
    /// refused, and the card is never offered for use past its expiry.
    bool expiresBeforeIssue() const;
    /// Whether the card counts towards the diver's grants at `date`: unexpired, accepted after
    /// expiry, or expired while `expiredStopCounting` (the certification switch) is off.
    bool countsAt(Date date, bool expiredStopCounting) const;
    /// The texts within their limits (user-perceived characters) and a scan name without "/"
    /// and "..", so that it names a file directly inside the scan folder.
    bool isValid() const;
    /// Also true for an empty `fileName`.
    bool hasFile() const { return fileName.has_value(); }
    /// Takes what the diver has not entered from a recognised card: the agency while level and
    /// number are both empty, then each empty text and absent date the draft holds. Gives the
    /// number of fields set.
    int fill(const DocumentParser::CertificationDraft& draft);

    friend bool operator==(const DiverCertification&, const DiverCertification&) = default;
};

/// Every text and both stamps always, the optional fields only when present; the id in upper
/// case. Throws `EncodingError` for a date that cannot be written.
nlohmann::json toJson(const DiverCertification& card, DateCoding coding);

/// Reads a stored or synced card. Missing and null keys take a new card's values (stamps:
/// `now`); a value of the wrong kind, an unknown agency or file type, an id that is no UUID or
/// an incomplete verification throws `DecodingError`.
DiverCertification diverCertificationFromJson(const nlohmann::json& json, DateCoding coding,
                                              Date now = Date::now());

} // namespace ostrakel
