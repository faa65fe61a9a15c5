// The diver's insurance policies: insurer, plan, cover period, contacts and an optional scan.
#pragma once

#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/store/record_coding.hpp"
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

enum class InsuranceProvider { dan, diveassure, other };

template <> struct RawEnum<InsuranceProvider> {
    static constexpr std::array<std::pair<InsuranceProvider, std::string_view>, 3> cases{{
        {InsuranceProvider::dan, "dan"},
        {InsuranceProvider::diveassure, "diveassure"},
        {InsuranceProvider::other, "other"},
    }};
    static constexpr bool enumerable = true;
};

namespace DocumentParser {
struct InsuranceDraft;
} // namespace DocumentParser

namespace InsuranceText {
inline constexpr TextId other{618};
inline constexpr TextId dan{740};
inline constexpr TextId diveassure{741};
inline constexpr TextId active{749};
inline constexpr TextId expiringSoon{750}; ///< {0}: days
inline constexpr TextId expired{751};
inline constexpr TextId noDates{752};
} // namespace InsuranceText

/// The provider's name in the current interface language.
std::string label(InsuranceProvider provider);

/// The state of a policy's cover at a moment.
struct InsuranceStatus {
    enum class Kind {
        expiringSoon, ///< cover ends within 30 days; `days` from 0 to 30
        active,       ///< cover ends in more than 30 days
        expired,
        noDates, ///< no end of cover recorded
    };
    Kind kind = Kind::noDates;
    int days = 0; ///< only for `expiringSoon`

    static InsuranceStatus expiring(int days) { return {Kind::expiringSoon, days}; }
    static InsuranceStatus of(Kind kind) { return {kind, 0}; }

    std::string label() const;

    friend bool operator==(const InsuranceStatus&, const InsuranceStatus&) = default;
};

struct InsurancePolicy {
    Uuid id = Uuid::random();
    InsuranceProvider provider = InsuranceProvider::dan;
    std::string providerName{}; ///< typed by the user; shown for `other` only
    std::string plan{};
    std::string policyNumber{};
    std::string holderName{};
    std::string emergencyPhone{};
    std::optional<Date> validFrom{};
    std::optional<Date> validTo{};
    std::string coverage{};
    std::string notes{};
    /// The stored scan inside the scans folder; the scan fields change only with the scan.
    std::optional<std::string> fileName{};
    std::optional<CertificateFileType> fileType{};
    std::optional<std::int64_t> fileSize{};        ///< bytes
    std::optional<std::string> originalFileName{}; ///< as the user picked it; never a path
    Date createdAt = Date::now();
    Date updatedAt = createdAt;
    std::optional<Date> scanRemovedAt{};

    /// Texts within their limits (user-perceived characters, inclusive), and a scan name that is
    /// a plain name: only ASCII letters, digits, "-", "_" and ".", 1 to 255 of them, not
    /// starting with "." and without "..", so it never reaches outside the scans folder.
    bool isValid() const;
    bool hasFile() const { return fileName.has_value(); }
    /// Takes what the diver has not entered from a recognised document. The provider follows
    /// the draft when the policy's is `other` (and the draft's is not), or when it is `dan` with
    /// plan and number empty; a `diveassure` policy keeps its provider. Gives the number of
    /// fields set.
    int fill(const DocumentParser::InsuranceDraft& draft);
    /// The provider's label; for `other` the typed name unless it is empty.
    std::string providerLabel() const;
    /// `providerLabel` and `plan`, the empty ones left out, joined with " · ".
    std::string title() const;
    InsuranceStatus status(Date now) const;
    /// "ins-" and the lower-case id: the name of the scan on the server.
    std::string syncFileID() const;

    friend bool operator==(const InsurancePolicy&, const InsurancePolicy&) = default;
};

/// The id (upper case), provider, seven texts and both stamps always; the optional fields only
/// when present. Throws `EncodingError` for a date that cannot be written.
nlohmann::json toJson(const InsurancePolicy& policy, DateCoding coding);

/// Strict: a missing or null key takes its reading default (a fresh id, provider `other`, empty
/// texts, `now` for both stamps, absent otherwise); a value of the wrong kind, a provider or
/// file type outside its table, or an id that is no UUID throws `DecodingError`.
InsurancePolicy insurancePolicyFromJson(const nlohmann::json& json, DateCoding coding,
                                        Date now = Date::now());

/// "insurance.json" of the data folder.
template <> struct RecordCoding<InsurancePolicy> {
    static InsurancePolicy decode(const nlohmann::json& json);
    static void encode(const InsurancePolicy& policy, nlohmann::json& out);
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::InsurancePolicy> {
    std::size_t operator()(const ostrakel::InsurancePolicy& policy) const noexcept;
};
