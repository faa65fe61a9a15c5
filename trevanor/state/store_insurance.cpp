// The diver's insurance policies in the state: saving with the scan change the editor holds,
// deleting with the scan, and opening a stored scan.
#include "trevanor/state/store_insurance.hpp"

#include "trevanor/platform/shared_file.hpp"
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_scans.hpp"

#include "ostrakel/cert/certificate_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <array>

namespace trevanor {

namespace {
using Field = Store::Field;
}

StoreInsurance::StoreInsurance(Store& store) : store_(store) {}

namespace {

constexpr ostrakel::TextId policySavedText{753};
constexpr ostrakel::TextId policyDeletedText{754};
constexpr ostrakel::TextId noPolicyScanText{609};
constexpr ostrakel::TextId policyUnreadableText{626};

/// Only the policy's own scan name opens: its id, a full stop and one of the scan types.
bool ownScanName(const ostrakel::InsurancePolicy& policy, const std::filesystem::path& path) {
    const std::string name = ostrakel::lowerCased(path.filename().string());
    const std::string id = policy.id.lowercaseText();
    constexpr std::array<std::string_view, 3> types{".jpg", ".png", ".pdf"};
    return std::any_of(types.begin(), types.end(),
                       [&](std::string_view type) { return name == id + std::string(type); });
}

} // namespace

/// A valid policy, stamped now, replaces the one with its id in place or goes first in the
/// list; an invalid one is dropped without a word.
void StoreInsurance::upsertInsurance(ostrakel::InsurancePolicy policy) {
    if (!policy.isValid()) {
        return;
    }
    policy.updatedAt = ostrakel::Date::now();
    auto policies = store_.insurance_;
    const auto at = std::find_if(policies.begin(), policies.end(),
                                 [&](const auto& p) { return p.id == policy.id; });
    if (at != policies.end()) {
        *at = std::move(policy);
    } else {
        policies.insert(policies.begin(), std::move(policy));
    }
    store_.insurance_ = std::move(policies);
    store_.publish(Field::insurance);
    if (store_.persist()) {
        store_.say(policySavedText);
    }
}

/// The scan the editor chose (or its removal) reaches the scan folder here, at Save, so that a
/// cancelled sheet leaves the stored policy and its file as they were. False, with the message,
/// when the scan cannot be written; the policy is then not saved either.
bool StoreInsurance::saveInsurance(ostrakel::InsurancePolicy policy,
                                   const std::optional<CertScanDraft>& scan, bool removeScan) {
    if (!policy.isValid()) {
        return false;
    }
    // The stored policy names the file on disk; the editor's copy may already show another.
    const auto stored = std::find_if(store_.insurance_.begin(), store_.insurance_.end(),
                                     [&](const auto& p) { return p.id == policy.id; });
    ostrakel::InsurancePolicy onDisk =
        stored != store_.insurance_.end() ? *stored : ostrakel::InsurancePolicy{};
    onDisk.id = policy.id;
    try {
        if (scan) {
            const auto attached =
                store_.scans().insuranceFiles().attach(*scan->bytes, scan->originalName, onDisk);
            policy.fileName = attached.fileName;
            policy.fileType = attached.fileType;
            policy.fileSize = attached.fileSize;
            policy.originalFileName = attached.originalFileName;
            policy.scanRemovedAt.reset();
        } else if (removeScan) {
            const auto detached = store_.scans().insuranceFiles().detach(onDisk);
            policy.fileName.reset();
            policy.fileType.reset();
            policy.fileSize.reset();
            policy.originalFileName.reset();
            policy.scanRemovedAt = detached.scanRemovedAt ? detached.scanRemovedAt
                                                          : std::optional(ostrakel::Date::now());
        }
    } catch (const ostrakel::CertificateError&) {
        store_.say(Said::describedAs<ostrakel::CertificateError>(std::current_exception()));
        return false;
    } catch (const std::exception& error) {
        store_.say(policyUnreadableText, error.what());
        return false;
    }
    upsertInsurance(std::move(policy));
    return true;
}

/// Removes the policy and its scan file; says so once the folder is written.
void StoreInsurance::deleteInsurance(const ostrakel::InsurancePolicy& policy) {
    const auto stored = std::find_if(store_.insurance_.begin(), store_.insurance_.end(),
                                     [&](const auto& p) { return p.id == policy.id; });
    store_.scans().insuranceFiles().remove(stored != store_.insurance_.end() ? *stored : policy);
    auto policies = store_.insurance_;
    std::erase_if(policies, [&](const auto& p) { return p.id == policy.id; });
    store_.insurance_ = std::move(policies);
    store_.publish(Field::insurance);
    if (store_.persist()) {
        store_.say(policyDeletedText);
    }
}

/// Opens the stored scan with the desktop's application for its type; any name but the
/// policy's own JPEG, PNG or PDF in the insurance folder counts as no scan.
void StoreInsurance::openInsuranceFile(const ostrakel::InsurancePolicy& policy) {
    const auto path = store_.scans().insuranceFiles().url(policy);
    if (!path || !ownScanName(policy, *path)) {
        store_.say(noPolicyScanText);
        return;
    }
    // Only a file of the data folder's own is handed over, whatever the record names.
    std::optional<SharedFile> shared = SharedFile{ostrakel::Uuid::random(), *path};
    if (!ShareFile::open(shared, store_.dir(), ShareFile::desktopOpen)) {
        store_.say(noPolicyScanText);
    }
}

/// The same reader as a card's scan: a regular file only, its size checked before it is read,
/// read off the main thread, photo metadata stripped.
void StoreInsurance::attachInsuranceFile(const std::filesystem::path& file,
                                         std::function<void(std::optional<CertScanDraft>)> done) {
    store_.certCards().attachCertificationFile(file, std::move(done));
}

} // namespace trevanor
