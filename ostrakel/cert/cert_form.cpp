// The checks the certification editor runs before it saves a card, and its small texts.
#include "ostrakel/cert/cert_form.hpp"

#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/profile_web_text.hpp"

namespace ostrakel::CertForm {

namespace {

// Validates a card for the editor and supplies the short texts shown beside it. The validation
// returns at its first failing rule, so the order of the tests decides which field is marked, and
// a blank-text test shared with the agency label makes both treat a name of spaces as missing.
bool blank(std::string_view text) {
    return detail::trimBlanks(text).empty();
}

Problem at(Field field, std::string_view key) {
    return {field, ProfileWebText::text(key)};
}

} // namespace

std::optional<Problem> problem(bool agencyChosen, const DiverCertification& card, Date now) {
    if (!agencyChosen) {
        return at(Field::agency, "cpAgencyPick");
    }
    if (card.agency == CertificationAgency::other && blank(card.agencyName)) {
        return at(Field::agencyName, "cpAgencyName");
    }
    // Any one of the three is enough, so a card with just a number or just a level override can be
    // saved.
    if (blank(card.level) && blank(card.number) && !card.levelOverride) {
        return at(Field::level, "cpCertEmpty");
    }
    // The limit is strict: an issue date exactly 86400 seconds ahead still passes.
    if (card.issueDate && card.issueDate->secondsSince2001 - now.secondsSince2001 > 86400) {
        return at(Field::issueDate, "cpIssueFuture");
    }
    if (card.expiresBeforeIssue()) {
        return at(Field::expirationDate, "cpExpBeforeIssue");
    }
    return std::nullopt;
}

std::string agencyLabel(const DiverCertification& card) {
    if (card.agency == CertificationAgency::other && blank(card.agencyName)) {
        return ProfileWebText::text("cpAgencyUnknown");
    }
    return card.agencyLabel();
}

std::string noExpiry() {
    return ProfileWebText::text("tc3NoExpiry");
}

std::string acceptedLine() {
    return ProfileWebText::text("cpExpiredAccepted");
}

DiverCertification setAccepted(const DiverCertification& card, bool accepted, Date now) {
    DiverCertification copy = card;
    // Withdrawing acceptance leaves the value absent instead of storing false. The change time is
    // renewed in either case, and the caller's card stays as it was.
    copy.expiredAccepted = accepted ? std::optional<bool>(true) : std::nullopt;
    copy.updatedAt = now;
    return copy;
}

} // namespace ostrakel::CertForm
