// One certification card of the diver: agency, level, number, dates, scan and verification.
#include "ostrakel/cert/diver_certification.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel {

std::string label(CertificationAgency agency) {
    if (agency == CertificationAgency::other) {
        return I18n::text(CertificationText::otherAgency);
    }
    std::string code(rawValue(agency));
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

} // namespace ostrakel
