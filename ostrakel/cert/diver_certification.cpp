// One certification card of the diver: agency, level, number, dates, scan and verification.
#include "ostrakel/cert/diver_certification.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

namespace ostrakel {

// Derives what is shown and decided from a card's stored fields: its labels, its status and
// whether it counts at a date. Nothing here changes the card, and the moment to judge by is passed
// in. Expiry is strict: a card whose expiration date equals that moment has not expired, and one
// without a date never does.
std::string label(CertificationAgency agency) {
    if (agency == CertificationAgency::other) {
        return I18n::text(CertificationText::otherAgency);
    }
    std::string code(rawValue(agency));
    // The shift holds only for the letters a to z, which is all the agency codes contain: "padi"
    // becomes "PADI".
    for (char& c : code) {
        c = static_cast<char>(c - 'a' + 'A');
    }
    return code;
}

std::string DiverCertification::agencyLabel() const {
    if (agency == CertificationAgency::other && !agencyName.empty()) {
        return agencyName;
    }
    return label(agency);
}

std::string DiverCertification::title() const {
    std::string out = agencyLabel();
    if (!level.empty()) {
        if (!out.empty()) {
            out += " \u00b7 ";
        }
        out += level;
    }
    return out;
}

std::string label(CertificationStatus status) {
    switch (status) {
    case CertificationStatus::selfUploaded:
        return I18n::text(610);
    case CertificationStatus::verified:
        return I18n::text(611);
    case CertificationStatus::expired:
        return I18n::text(612);
    }
    return {};
}

// Expiry is tested first, so a verified card past its date reads as expired.
CertificationStatus DiverCertification::status(Date now) const {
    if (isExpired(now)) {
        return CertificationStatus::expired;
    }
    return verification ? CertificationStatus::verified : CertificationStatus::selfUploaded;
}

bool DiverCertification::isExpired(Date now) const {
    return expirationDate && *expirationDate < now;
}

bool DiverCertification::expiresBeforeIssue() const {
    return issueDate && expirationDate && *expirationDate < *issueDate;
}

bool DiverCertification::countsAt(Date date, bool expiredStopCounting) const {
    if (!expirationDate || !(*expirationDate < date)) {
        return true;
    }
    // An absent `expiredAccepted` means not accepted, which leaves the decision to the switch.
    if (expiredAccepted.value_or(false)) {
        return true;
    }
    return !expiredStopCounting;
}

// Dates are not examined, so a card that expires before its issue can still be valid. An absent
// scan name passes.
bool DiverCertification::isValid() const {
    if (!graphemesAtMost(level, 120) || !graphemesAtMost(number, 80) ||
        !graphemesAtMost(instructor, 120) || !graphemesAtMost(diveCenter, 120) ||
        !graphemesAtMost(notes, 4000) || !graphemesAtMost(agencyName, 60)) {
        return false;
    }
    if (levelOverride && !graphemesAtMost(*levelOverride, 40)) {
        return false;
    }
    return !fileName ||
           (fileName->find('/') == std::string::npos && fileName->find("..") == std::string::npos);
}

} // namespace ostrakel
