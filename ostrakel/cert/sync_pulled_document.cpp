// Pulled cards and policies, and the verifier registry.
#include "ostrakel/cert/sync_pulled_document.hpp"

#include "ostrakel/util/error.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Turns pulled JSON into checked records and looks up card verifiers by agency. Both record types
// share one template, which takes the reader as a parameter and maps a project or JSON library
// exception, or a failed validity check, to no record; other exceptions pass through. Lookups and
// registration work on one map shared by the process.
template <class R, class Read> std::optional<R> pulledRecord(const AnyJSON& value, Read read) {
    try {
        R record = read(toJson(value), DateCoding::sync, Date::now());
        if (!record.isValid()) {
            return std::nullopt;
        }
        return record;
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

} // namespace

std::optional<DiverCertification> SyncPulledDocument::certification(const AnyJSON& value) {
    return pulledRecord<DiverCertification>(value, diverCertificationFromJson);
}

std::optional<InsurancePolicy> SyncPulledDocument::insurance(const AnyJSON& value) {
    return pulledRecord<InsurancePolicy>(value, insurancePolicyFromJson);
}

CertificationVerifiers::Registry& CertificationVerifiers::registry() {
    // Built on the first call, so code running during static initialisation can already register.
    static Registry entries;
    return entries;
}

std::shared_ptr<CertificationVerifier>
CertificationVerifiers::verifier(CertificationAgency agency) {
    const auto& entries = registry();
    const auto it = entries.find(agency);
    return it == entries.end() ? nullptr : it->second;
}

} // namespace ostrakel
