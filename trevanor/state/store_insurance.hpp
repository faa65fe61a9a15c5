// The diver's insurance policies in the state: saving, deleting, and the scans the editor
// attaches.
#pragma once

#include "trevanor/state/cert_scan_draft.hpp"

#include "ostrakel/profile/insurance_policy.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; the contracts are in store_insurance.cpp.
class StoreInsurance {
public:
    explicit StoreInsurance(Store& store);

    void upsertInsurance(ostrakel::InsurancePolicy policy);
    bool saveInsurance(ostrakel::InsurancePolicy policy, const std::optional<CertScanDraft>& scan,
                       bool removeScan);
    void deleteInsurance(const ostrakel::InsurancePolicy& policy);
    void openInsuranceFile(const ostrakel::InsurancePolicy& policy);
    void attachInsuranceFile(const std::filesystem::path& file,
                             std::function<void(std::optional<CertScanDraft>)> done);

private:
    Store& store_;
};

} // namespace trevanor
