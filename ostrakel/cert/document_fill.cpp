// Completing a card or a policy from the draft of its recognised scan.
#include "ostrakel/cert/document_parser.hpp"
#include "ostrakel/profile/insurance_policy.hpp"

namespace ostrakel {

namespace {

/// Sets an empty text (blanks count as entered) from the draft; 1 when it did.
int take(std::string& field, const std::optional<std::string>& value) {
    if (field.empty() && value) {
        field = *value;
        return 1;
    }
    return 0;
}

// A date counts as unset only when absent, so an entered date stays even if the draft disagrees.
int take(std::optional<Date>& field, const std::optional<Date>& value) {
    if (!field && value) {
        field = value;
        return 1;
    }
    return 0;
}

} // namespace

int DiverCertification::fill(const DocumentParser::CertificationDraft& draft) {
    int count = 0;
    // The agency has no empty state, so an empty level and number mark a card not yet filled in.
    // Test this before those two are taken from the draft, or they would block it.
    if (draft.agency && level.empty() && number.empty()) {
        agency = *draft.agency;
        ++count;
    }
    count += take(level, draft.level);
    count += take(number, draft.number);
    count += take(instructor, draft.instructor);
    count += take(diveCenter, draft.diveCenter);
    count += take(issueDate, draft.issueDate);
    count += take(expirationDate, draft.expirationDate);
    return count;
}

int InsurancePolicy::fill(const DocumentParser::InsuranceDraft& draft) {
    int count = 0;
    if (draft.provider) {
        // `other` gives way to a named provider, `dan` only while plan and policy number are
        // empty; any other value stays. As with the agency, this must precede the filling of those
        // fields.
        const bool replace =
            (provider == InsuranceProvider::other && *draft.provider != InsuranceProvider::other) ||
            (provider == InsuranceProvider::dan && plan.empty() && policyNumber.empty());
        if (replace) {
            provider = *draft.provider;
            ++count;
        }
    }
    // Uses the provider as left by the step above: one just changed from `dan` to `other` gets its
    // name here.
    if (providerName.empty() && provider == InsuranceProvider::other && draft.providerName) {
        providerName = *draft.providerName;
        ++count;
    }
    count += take(plan, draft.plan);
    count += take(policyNumber, draft.policyNumber);
    count += take(holderName, draft.holderName);
    count += take(emergencyPhone, draft.emergencyPhone);
    count += take(validFrom, draft.validFrom);
    count += take(validTo, draft.validTo);
    return count;
}

} // namespace ostrakel
