// The scanned documents of certification cards and insurance policies in the state: moving
// them in a sync, keeping a local scan when a pulled record does not name one, and removing
// scans with their records.
#include "trevanor/state/store_scans.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/cert/certificate_scan_sync.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Keeps scan files on disk in step with the cards and policies that name them. A sync collects one
// entry per record, lets a background task move the files, and back on the state's thread stores
// what was fetched and writes the new file fields into the records. Pulled records are merged with
// the local ones before they replace them, and deletions find a file through its record. Cards are
// held as raw JSON and read into a typed card only when needed, while policies are typed
// throughout. The folders derive from the state's data folder, which must be set before this
// object is built.
StoreScans::StoreScans(Store& store)
    : store_(store), certFiles_(store.dir_ / "certificates"),
      insuranceFiles_(store.dir_ / "insurance") {}

StoreScans::~StoreScans() = default;

namespace {

using ostrakel::AnyJSON;
using ostrakel::DiverCertification;
using ostrakel::InsurancePolicy;
using ostrakel::JsonRecord;

// These are positions in the list of kinds given to the transfer, and a download's kind is
// compared with them when it comes back, so both uses must keep the same numbers.
constexpr std::size_t certKind = 0;
constexpr std::size_t insuranceKind = 1;

/// The scan fields of a card held as its JSON object. A card that does not read as a whole
/// still gives its id and file name, so that its scan can be found and removed.
std::optional<DiverCertification> scanCard(const AnyJSON& value) {
    try {
        return ostrakel::diverCertificationFromJson(ostrakel::toJson(value),
                                                    ostrakel::DateCoding::store);
    } catch (const ostrakel::Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    // Reached only when the whole card could not be read. The id is the least that is needed:
    // without one that parses there is no card, while a missing file name still gives a card with
    // its id alone.
    const auto* id = value.find("id");
    const auto uuid = id && id->asString() ? ostrakel::Uuid::parse(*id->asString()) : std::nullopt;
    if (!uuid) {
        return std::nullopt;
    }
    DiverCertification card;
    card.id = *uuid;
    if (const auto* name = value.find("fileName"); name && name->asString()) {
        card.fileName = *name->asString();
    }
    return card;
}

// An empty value erases the key instead of writing null, so a cleared field is absent from the
// record.
void putField(AnyJSON::Object& object, const char* key, std::optional<AnyJSON> value) {
    if (value) {
        object[key] = std::move(*value);
    } else {
        object.erase(key);
    }
}

/// Writes the card's scan fields and stamps into its JSON object; every other key stays.
void putScanFields(AnyJSON& value, const DiverCertification& card) {
    auto* object = value.asObject();
    if (object == nullptr) {
        return;
    }
    // Dates are written in the store's coding, the same one scanCard reads them with; a record
    // that was pulled is read with the sync coding instead.
    const auto date = [](const std::optional<ostrakel::Date>& d) -> std::optional<AnyJSON> {
        if (!d) {
            return std::nullopt;
        }
        return AnyJSON::fromJson(ostrakel::encodeDate(*d, ostrakel::DateCoding::store));
    };
    putField(*object, "fileName",
             card.fileName ? std::optional<AnyJSON>(*card.fileName) : std::nullopt);
    putField(*object, "fileType",
             card.fileType ? std::optional<AnyJSON>(ostrakel::rawValue(*card.fileType))
                           : std::nullopt);
    putField(*object, "fileSize",
             card.fileSize ? std::optional<AnyJSON>(*card.fileSize) : std::nullopt);
    putField(*object, "originalFileName",
             card.originalFileName ? std::optional<AnyJSON>(*card.originalFileName) : std::nullopt);
    putField(*object, "updatedAt", date(card.updatedAt));
    putField(*object, "scanRemovedAt", date(card.scanRemovedAt));
}

/// The four file keys of `from` copied into `to`, as they are written there.
void copyFileKeys(const AnyJSON& from, AnyJSON& to) {
    // Working on the raw values avoids converting them through the typed card. A key that `from`
    // lacks is erased in `to`, so the four keys always describe one file and are not a mixture of
    // two.
    auto* object = to.asObject();
    if (object == nullptr) {
        return;
    }
    for (const char* key : {"fileName", "fileType", "fileSize", "originalFileName"}) {
        const auto* value = from.find(key);
        putField(*object, key, value ? std::optional<AnyJSON>(*value) : std::nullopt);
    }
}

} // namespace

void StoreScans::syncScanFiles(ScanFilesDone done) {
    // The entries are collected here, on the state's thread, because the record lists belong to
    // it; the background task then works on its own list and does not touch the records.
    std::vector<ostrakel::ScanFileTransfer::Kind> kinds(2);
    kinds[certKind].folder = certFiles_.directory();
    for (const auto& record : store_.certifications_) {
        // A card without a readable id has no entry and takes no part in the transfer.
        if (const auto card = scanCard(record.value())) {
            kinds[certKind].records.push_back(
                ostrakel::ScanFileTransfer::entry(*card, card->id.lowercaseText(), certFiles_));
        }
    }
    kinds[insuranceKind].folder = insuranceFiles_.directory();
    for (const auto& policy : store_.insurance_) {
        kinds[insuranceKind].records.push_back(
            ostrakel::ScanFileTransfer::entry(policy, policy.syncFileID(), insuranceFiles_));
    }
    auto* client = store_.sync_.get();
    const auto stop = store_.netStop_.get_token();
    const std::filesystem::path scratch = store_.dir_;
    // Shared by the task, which fills it, and the completion, which reads it. If the task throws
    // before the assignment, the outcome stays as constructed, with no downloads to store.
    auto outcome = std::make_shared<ostrakel::ScanFileTransfer::Outcome>();
    store_.inBackground(
        [client, kinds = std::move(kinds), scratch, stop, outcome,
         moves = store_.sync().fileMoves()] {
            *outcome = ostrakel::ScanFileTransfer::run(*client, kinds, scratch, stop, moves);
        },
        [this, outcome, done = std::move(done)](const std::exception_ptr& error) {
            const int received = storeScanDownloads(outcome->downloads);
            outcome->downloads.clear();
            // An exception thrown by the task goes before an error noted in the outcome. Either
            // way the counts are given as zero: if three files were stored before the transfer
            // failed, `done` still gets 0 and 0.
            if (error || outcome->error) {
                done(error ? error : outcome->error, 0, 0);
                return;
            }
            done(nullptr, outcome->sent, received);
        });
}

int StoreScans::storeScanDownloads(std::vector<ostrakel::ScanFileTransfer::Download>& downloads) {
    int received = 0;
    for (const auto& download : downloads) {
        const std::string id = download.id.lowercaseText();
        try {
            if (download.kind == certKind) {
                // The record is looked up afresh, since the list may have changed while the
                // transfer ran. A file whose card has gone meanwhile is dropped and not counted.
                const auto at =
                    std::find_if(store_.certifications_.begin(), store_.certifications_.end(),
                                 [&](const JsonRecord& r) { return r.matchId() == id; });
                const auto card =
                    at == store_.certifications_.end() ? std::nullopt : scanCard(at->value());
                if (!card) {
                    continue;
                }
                const auto stored = certFiles_.storeDownloaded(
                    ostrakel::ScanFileTransfer::bytes(download), download.originalName, *card);
                // The record is written and announced only if storing the file changed the card's
                // fields. A file that leaves them equal still counts as received.
                if (stored != *card) {
                    auto& sync = store_.sync().autoSync();
                    sync.applying = true;
                    // Only the scan fields and stamps are put into the JSON, so keys that the
                    // typed card does not know survive.
                    at->update([&](AnyJSON& value) { putScanFields(value, stored); });
                    store_.publish(Field::certifications);
                    store_.proposal().certLimitsChanged();
                    sync.applying = false;
                }
            } else {
                // Policies are compared by the id itself and replaced as a whole, as they have no
                // raw JSON to preserve.
                const auto at =
                    std::find_if(store_.insurance_.begin(), store_.insurance_.end(),
                                 [&](const InsurancePolicy& p) { return p.id == download.id; });
                if (at == store_.insurance_.end()) {
                    continue;
                }
                const auto stored = insuranceFiles_.storeDownloaded(
                    ostrakel::ScanFileTransfer::bytes(download), download.originalName, *at);
                if (stored != *at) {
                    auto& sync = store_.sync().autoSync();
                    sync.applying = true;
                    *at = stored;
                    store_.publish(Field::insurance);
                    sync.applying = false;
                }
            }
        } catch (const std::exception&) {
            // A fetched file that is too large, of no scan type or cannot be written is
            // skipped without a message; the next sync decides afresh.
            continue;
        }
        // Reached only by files that were stored. With three downloads of which one has lost its
        // record and one cannot be written, the result is 1.
        ++received;
    }
    return received;
}

// Only the file is removed and the record stays in its list. As the file is found through the
// record, this has to run before the record is taken out. Other collection names do nothing.
void StoreScans::removeScanOf(std::string_view collection, std::string_view id) {
    if (collection == "certifications") {
        const auto at = std::find_if(store_.certifications_.begin(), store_.certifications_.end(),
                                     [&](const JsonRecord& r) { return r.matchId() == id; });
        if (at != store_.certifications_.end()) {
            if (const auto card = scanCard(at->value())) {
                certFiles_.remove(*card);
            }
        }
    } else if (collection == "insurance") {
        const auto at = std::find_if(store_.insurance_.begin(), store_.insurance_.end(),
                                     [&](const auto& p) { return p.id.lowercaseText() == id; });
        if (at != store_.insurance_.end()) {
            insuranceFiles_.remove(*at);
        }
    }
}

// The data is read twice: as a typed card to validate and merge it, and as a raw record to be
// stored, so that keys unknown to the typed card are kept. Both readings and the id check come
// before any change, so a refused card leaves the list and the files untouched. Nothing is
// published here; that is left to the caller.
bool StoreScans::placePulledCard(const nlohmann::json& data, const std::string& id) {
    const auto pulled = ostrakel::diverCertificationFromJson(data, ostrakel::DateCoding::sync);
    if (!pulled.isValid()) {
        return false;
    }
    auto record = ostrakel::RecordCoding<JsonRecord>::decode(data);
    if (record.matchId() != id) {
        return false;
    }
    const auto at = std::find_if(store_.certifications_.begin(), store_.certifications_.end(),
                                 [&](const JsonRecord& r) { return r.matchId() == id; });
    std::optional<DiverCertification> local;
    if (at != store_.certifications_.end()) {
        local = scanCard(at->value());
    }
    // True only if a local card can be read and its file is really in the folder; a name without a
    // file does not count as a local scan.
    const bool localFileExists = local && certFiles_.url(*local).has_value();
    const auto kept = ostrakel::CertificateScanSync::merged(pulled, local, localFileExists);
    // A file that the merged card has and the pulled one lacks comes from the local card, so `at`
    // points to a record here. Its four file keys go into the pulled record, whose other keys stay
    // as pulled.
    if (kept.hasFile() && !pulled.hasFile()) {
        record.update([&](AnyJSON& value) { copyFileKeys(at->value(), value); });
    }
    // `local` is a copy, so the old file can still be named although the record is about to be
    // overwritten. The dereference relies on dropsLocalFile being true only when there is a local
    // card.
    if (ostrakel::CertificateScanSync::dropsLocalFile(kept, local)) {
        certFiles_.removeFile(*local);
    }
    // A known card keeps its place in the list; a new one goes to the front.
    if (at != store_.certifications_.end()) {
        *at = std::move(record);
    } else {
        store_.certifications_.insert(store_.certifications_.begin(), std::move(record));
    }
    return true;
}

// Works like placePulledCard, but the merged policy itself is stored, since policies are typed and
// need no file keys copied. The caller has to publish the list here as well.
bool StoreScans::placePulledPolicy(InsurancePolicy policy) {
    if (!policy.isValid()) {
        return false;
    }
    const auto at = std::find_if(store_.insurance_.begin(), store_.insurance_.end(),
                                 [&](const InsurancePolicy& p) { return p.id == policy.id; });
    std::optional<InsurancePolicy> local;
    if (at != store_.insurance_.end()) {
        local = *at;
    }
    const bool localFileExists = local && insuranceFiles_.url(*local).has_value();
    auto kept = ostrakel::CertificateScanSync::merged(policy, local, localFileExists);
    if (ostrakel::CertificateScanSync::dropsLocalFile(kept, local)) {
        insuranceFiles_.removeFile(*local);
    }
    if (at != store_.insurance_.end()) {
        *at = std::move(kept);
    } else {
        store_.insurance_.insert(store_.insurance_.begin(), std::move(kept));
    }
    return true;
}

// The files are found through the records, so this must run before the two lists are cleared. The
// records themselves are not changed, and a card without a readable id is passed over.
void StoreScans::removeAllScans() {
    for (const auto& record : store_.certifications_) {
        if (const auto card = scanCard(record.value())) {
            certFiles_.remove(*card);
        }
    }
    for (const auto& policy : store_.insurance_) {
        insuranceFiles_.remove(policy);
    }
}

} // namespace trevanor
