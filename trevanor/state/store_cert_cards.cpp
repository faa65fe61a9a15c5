// The diver's profile and certification cards in the state: saving, deleting, and the scans the
// editor attaches, which reach the scan folder only when the card is saved.
#include "trevanor/state/store_cert_cards.hpp"

#include "trevanor/platform/shared_file.hpp"
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_scans.hpp"

#include "ostrakel/cert/certificate_error.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/cert/scan_metadata.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/error.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace trevanor {

namespace {
using Field = Store::Field;
}

StoreCertCards::StoreCertCards(Store& store) : store_(store) {}

namespace {

constexpr ostrakel::TextId profileSavedText{737};
constexpr ostrakel::TextId cardSavedText{616};
constexpr ostrakel::TextId cardDeletedText{617};
constexpr ostrakel::TextId noScanText{609};
constexpr ostrakel::TextId unreadableText{626};

/// Every key a card writes or may write; a stored record's other keys (from a newer version)
/// are kept when the card is saved over it.
constexpr const char* cardKeys[] = {
    "id",
    "agency",
    "agencyName",
    "level",
    "number",
    "issueDate",
    "expirationDate",
    "instructor",
    "diveCenter",
    "notes",
    "fileName",
    "fileType",
    "fileSize",
    "originalFileName",
    "verification",
    "createdAt",
    "updatedAt",
    "levelOverride",
    "scanRemovedAt",
    "expiredAccepted",
};

ostrakel::AnyJSON cardRecord(const ostrakel::DiverCertification& card,
                             const ostrakel::AnyJSON* stored) {
    ostrakel::AnyJSON value =
        ostrakel::AnyJSON::fromJson(ostrakel::toJson(card, ostrakel::DateCoding::store));
    if (stored == nullptr || stored->asObject() == nullptr) {
        return value;
    }
    auto& object = *value.asObject();
    for (const auto& [key, field] : *stored->asObject()) {
        if (std::find(std::begin(cardKeys), std::end(cardKeys), key) == std::end(cardKeys)) {
            object[key] = field;
        }
    }
    return value;
}

/// The scan's bytes, read only from a regular file whose size is within the limit.
CertScanDraft readScan(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        throw ostrakel::CertificateError::unreadable(ec ? ec.message() : file.filename().string());
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        throw ostrakel::CertificateError::unreadable(ec.message());
    }
    if (size > static_cast<std::uintmax_t>(ostrakel::CertificateFiles::maxBytes)) {
        throw ostrakel::CertificateError::tooLarge();
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        throw ostrakel::CertificateError::unreadable(file.filename().string());
    }
    const auto type = ostrakel::CertificateFiles::detect(bytes);
    if (!type) {
        throw ostrakel::CertificateError::unsupportedType();
    }
    std::string clean;
    try {
        clean = ostrakel::ScanMetadata::stripped(bytes);
    } catch (const ostrakel::ImageError& error) {
        throw ostrakel::CertificateError::unreadable(error.what());
    }
    if (clean.size() > static_cast<std::size_t>(ostrakel::CertificateFiles::maxBytes)) {
        throw ostrakel::CertificateError::tooLarge();
    }
    return {std::make_shared<const std::string>(std::move(clean)), *type, file.filename().string()};
}

} // namespace

/// A valid profile replaces the stored one, stamped now, with the stored plan defaults (and the
/// stored computer when it names none); an invalid one is dropped without a word.
void StoreCertCards::saveProfile(ostrakel::DiverProfile profile) {
    if (!profile.isValid()) {
        return;
    }
    profile.updatedAt = ostrakel::Date::now();
    profile.planDefaults = store_.profile_.planDefaults;
    if (!profile.computer) {
        profile.computer = store_.profile_.computer;
    }
    store_.profile_ = std::move(profile);
    store_.publish(Field::profile);
    if (store_.persist()) {
        store_.say(profileSavedText);
    }
}

std::vector<ostrakel::DiverCertification> StoreCertCards::certificationCards() const {
    std::vector<ostrakel::DiverCertification> cards;
    cards.reserve(store_.certifications_.size());
    for (const auto& record : store_.certifications_) {
        try {
            cards.push_back(
                ostrakel::diverCertificationFromJson(record.json(), ostrakel::DateCoding::store));
        } catch (const ostrakel::Error&) {
            // Kept in the file as it is; a card that does not read is not shown.
        } catch (const nlohmann::json::exception&) {
        }
    }
    return cards;
}

/// A valid card, stamped now, replaces the one with its id in place or goes first in the
/// list; an invalid one is dropped without a word.
void StoreCertCards::upsertCertification(ostrakel::DiverCertification card) {
    if (!card.isValid()) {
        return;
    }
    card.updatedAt = ostrakel::Date::now();
    const std::string id = card.id.lowercaseText();
    auto records = store_.certifications_;
    const auto at = std::find_if(records.begin(), records.end(),
                                 [&](const ostrakel::JsonRecord& r) { return r.matchId() == id; });
    if (at != records.end()) {
        const ostrakel::AnyJSON stored = at->value();
        at->setValue(cardRecord(card, &stored));
    } else {
        records.insert(records.begin(), ostrakel::JsonRecord{cardRecord(card, nullptr)});
    }
    store_.certifications_ = std::move(records);
    store_.publish(Field::certifications);
    store_.proposal().certLimitsChanged();
    if (store_.persist()) {
        store_.say(cardSavedText);
    }
}

bool StoreCertCards::saveCertification(ostrakel::DiverCertification card,
                                       const std::optional<CertScanDraft>& scan, bool removeScan) {
    if (!card.isValid()) {
        return false;
    }
    // The stored card names the file on disk; the editor's copy may already show the new one.
    const auto cards = certificationCards();
    const auto stored =
        std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c.id == card.id; });
    ostrakel::DiverCertification onDisk =
        stored != cards.end() ? *stored : ostrakel::DiverCertification{};
    onDisk.id = card.id;
    try {
        if (scan) {
            const auto attached =
                store_.scans().certFiles().attach(*scan->bytes, scan->originalName, onDisk);
            card.fileName = attached.fileName;
            card.fileType = attached.fileType;
            card.fileSize = attached.fileSize;
            card.originalFileName = attached.originalFileName;
            card.scanRemovedAt.reset();
        } else if (removeScan) {
            const auto detached = store_.scans().certFiles().detach(onDisk);
            card.fileName.reset();
            card.fileType.reset();
            card.fileSize.reset();
            card.originalFileName.reset();
            card.scanRemovedAt = detached.scanRemovedAt ? detached.scanRemovedAt
                                                        : std::optional(ostrakel::Date::now());
        }
    } catch (const ostrakel::CertificateError&) {
        store_.say(Said::describedAs<ostrakel::CertificateError>(std::current_exception()));
        return false;
    } catch (const std::exception& error) {
        store_.say(unreadableText, error.what());
        return false;
    }
    upsertCertification(std::move(card));
    return true;
}

/// Removes the card and its scan file; says so once the folder is written.
void StoreCertCards::deleteCertification(const ostrakel::DiverCertification& card) {
    store_.scans().certFiles().remove(card);
    const std::string id = card.id.lowercaseText();
    auto records = store_.certifications_;
    std::erase_if(records, [&](const ostrakel::JsonRecord& r) { return r.matchId() == id; });
    store_.certifications_ = std::move(records);
    store_.publish(Field::certifications);
    store_.proposal().certLimitsChanged();
    if (store_.persist()) {
        store_.say(cardDeletedText);
    }
}

/// Opens the stored scan with the desktop's application for its type; says there is none
/// when the card names no file of its own in the scan folder.
void StoreCertCards::openCertificationFile(const ostrakel::DiverCertification& card) {
    const auto path = store_.scans().certFiles().url(card);
    if (!path) {
        store_.say(noScanText);
        return;
    }
    // Only a file of the data folder's own is handed over, whatever the record names.
    std::optional<SharedFile> shared = SharedFile{ostrakel::Uuid::random(), *path};
    if (!ShareFile::open(shared, store_.dir(), ShareFile::desktopOpen)) {
        store_.say(noScanText);
    }
}

/// Reads the chosen scan off the main thread; an unreadable, oversized or foreign file gives
/// its message and no scan, leaving the card as it was.
void StoreCertCards::attachCertificationFile(
    const std::filesystem::path& file, std::function<void(std::optional<CertScanDraft>)> done) {
    auto result = std::make_shared<std::optional<CertScanDraft>>();
    store_.inBackground([file, result] { *result = readScan(file); },
                        [this, result, done = std::move(done)](const std::exception_ptr& error) {
                            if (error) {
                                try {
                                    std::rethrow_exception(error);
                                } catch (const ostrakel::CertificateError&) {
                                    store_.say(
                                        Said::describedAs<ostrakel::CertificateError>(error));
                                } catch (const std::exception& e) {
                                    store_.say(unreadableText, e.what());
                                }
                                done(std::nullopt);
                                return;
                            }
                            done(std::move(*result));
                        });
}

} // namespace trevanor
