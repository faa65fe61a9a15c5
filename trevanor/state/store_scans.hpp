// The scanned documents of certification cards and insurance policies in the state: their
// folders, moving them in a sync, and keeping or removing them with their records.
#pragma once

#include "ostrakel/cert/certificate_file_store.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/sync/scan_file_transfer.hpp"

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its folders are fixed for that life.
class StoreScans {
public:
    explicit StoreScans(Store& store);
    ~StoreScans();
    StoreScans(const StoreScans&) = delete;
    StoreScans& operator=(const StoreScans&) = delete;

    /// The folder "certificates" of the data folder.
    const ostrakel::CertificateFileStore& certFiles() const { return certFiles_; }
    /// The folder "insurance" of the data folder.
    const ostrakel::CertificateFileStore& insuranceFiles() const { return insuranceFiles_; }

private:
    friend class Store;
    friend class StoreAccount;
    friend class StoreCertCards;
    friend class StoreInsurance;
    friend class StoreSync;

    /// Moves the scans of cards and policies in the background, then stores the fetched files
    /// here; `done` runs on the main thread with the counts, or with the error that ended the
    /// transfer (fetched files before it are stored all the same).
    using ScanFilesDone = std::function<void(std::exception_ptr error, int sent, int received)>;
    void syncScanFiles(ScanFilesDone done);
    /// Stores fetched scans for the records still in their lists; the number stored.
    int storeScanDownloads(std::vector<ostrakel::ScanFileTransfer::Download>& downloads);
    /// Removes the scan of the first card or policy with this lower-case id (a pulled deletion).
    void removeScanOf(std::string_view collection, std::string_view id);
    /// A pulled card or policy merged with the local one so that a present local scan is kept;
    /// false when it is not valid. A local scan that the kept record no longer names goes.
    bool placePulledCard(const nlohmann::json& data, const std::string& id);
    bool placePulledPolicy(ostrakel::InsurancePolicy policy);
    /// Every card's and policy's scan file removed.
    void removeAllScans();

    Store& store_;
    ostrakel::CertificateFileStore certFiles_;
    ostrakel::CertificateFileStore insuranceFiles_;
};

} // namespace trevanor
