// The diver's profile and certification cards in the state: saving, deleting, and the scans the
// editor attaches.
#pragma once

#include "trevanor/state/cert_scan_draft.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/profile/diver_profile.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; the contracts are in
/// store_cert_cards.cpp.
class StoreCertCards {
public:
    explicit StoreCertCards(Store& store);

    void saveProfile(ostrakel::DiverProfile profile);
    std::vector<ostrakel::DiverCertification> certificationCards() const;
    void upsertCertification(ostrakel::DiverCertification card);
    bool saveCertification(ostrakel::DiverCertification card,
                           const std::optional<CertScanDraft>& scan, bool removeScan);
    void deleteCertification(const ostrakel::DiverCertification& card);
    void openCertificationFile(const ostrakel::DiverCertification& card);
    void attachCertificationFile(const std::filesystem::path& file,
                                 std::function<void(std::optional<CertScanDraft>)> done);

private:
    Store& store_;
};

} // namespace trevanor
