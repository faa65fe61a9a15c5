// The checks the certification editor runs before it saves a card, and its small texts.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <string>

namespace ostrakel::CertForm {

enum class Field { agency, agencyName, level, issueDate, expirationDate };

/// The field at fault and the message shown there.
struct Problem {
    Field field;
    std::string message;

    friend bool operator==(const Problem&, const Problem&) = default;
};

/// The first failing rule: no agency chosen; agency "other" without a name; neither level,
/// number nor level override; an issue date more than a day after `now`; an expiration before
/// the issue. Blank texts (only spaces and tabs) count as empty.
std::optional<Problem> problem(bool agencyChosen, const DiverCertification& card, Date now);

/// The card's agency label, or the unknown-agency word for "other" without a name.
std::string agencyLabel(const DiverCertification& card);
/// Shown for a card without an expiration date.
std::string noExpiry();
/// Shown beside an expired card the diver accepted.
std::string acceptedLine();
/// The card with the acceptance of its expiry set (`accepted`) or cleared, changed at `now`.
DiverCertification setAccepted(const DiverCertification& card, bool accepted,
                               Date now = Date::now());

} // namespace ostrakel::CertForm

namespace ostrakel {

template <> struct RawEnum<CertForm::Field> {
    static constexpr std::array cases{
        std::pair{CertForm::Field::agency, std::string_view{"agency"}},
        std::pair{CertForm::Field::agencyName, std::string_view{"agencyName"}},
        std::pair{CertForm::Field::level, std::string_view{"level"}},
        std::pair{CertForm::Field::issueDate, std::string_view{"issueDate"}},
        std::pair{CertForm::Field::expirationDate, std::string_view{"expirationDate"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
