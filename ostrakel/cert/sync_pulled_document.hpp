// Cards and insurance policies pulled from the account server, read and checked before they
// are placed; and the registry of agencies that can confirm a card.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/util/any_json.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ostrakel {

namespace SyncPulledDocument {

/// The pulled card, or none when its data does not read in the sync form or the card fails
/// `isValid`; the reason is dropped (the caller skips the record).
std::optional<DiverCertification> certification(const AnyJSON& value);

/// The same for an insurance policy.
std::optional<InsurancePolicy> insurance(const AnyJSON& value);

} // namespace SyncPulledDocument

/// An agency's service that confirms a card. None exists yet; the editor offers verification
/// only for an agency that has one.
class CertificationVerifier {
public:
    virtual ~CertificationVerifier() = default;
    /// Who confirms, as shown in the card's verification line.
    virtual std::string name() const = 0;
    /// The confirmation of the card, or none when the agency does not know it. Called off the
    /// main thread.
    virtual std::optional<CertificationVerification> verify(const DiverCertification& card) = 0;
};

namespace CertificationVerifiers {

using Registry = std::map<CertificationAgency, std::shared_ptr<CertificationVerifier>>;

/// The process's registry, empty until something registers a verifier (nothing does). Not
/// locked: register before any lookup runs.
Registry& registry();

/// The agency's verifier, or null.
std::shared_ptr<CertificationVerifier> verifier(CertificationAgency agency);

} // namespace CertificationVerifiers

} // namespace ostrakel
