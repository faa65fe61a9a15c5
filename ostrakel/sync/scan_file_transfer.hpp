// The scan files of certification cards and insurance policies moved between this computer
// and the account server in one sync run: listing, uploads, deletions and fetched files.
#pragma once

#include "ostrakel/cert/certificate_file_store.hpp"
#include "ostrakel/cert/certificate_scan_sync.hpp"
#include "ostrakel/sync/sync_replies.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ostrakel {

class SyncClient;

namespace ScanFileTransfer {

/// One record as the run sees it, taken from the record list when the run starts.
struct Entry {
    Uuid id;
    /// The scan's name on the server: the id in lower case, "ins-" first for a policy.
    std::string serverId;
    bool hasFile = false;
    std::optional<CertificateFileType> fileType{};
    std::optional<std::int64_t> fileSize{};
    std::optional<std::string> fileName{};
    std::optional<std::string> originalFileName{};
    std::optional<Date> scanRemovedAt{};
    /// The record's scan in its folder when it is there (`CertificateFileStore::url`).
    std::optional<std::filesystem::path> localFile{};
};

template <ScannedDocument R>
Entry entry(const R& record, std::string serverId, const CertificateFileStore& store) {
    return Entry{
        record.id,        std::move(serverId), record.hasFile(),        record.fileType,
        record.fileSize,  record.fileName,     record.originalFileName, record.scanRemovedAt,
        store.url(record)};
}

/// One kind of record: its folder and its records in list order.
struct Kind {
    std::filesystem::path folder;
    std::vector<Entry> records;
};

/// A server file fetched for a record, waiting beside the folder to be stored.
struct Download {
    std::size_t kind = 0; ///< index into the run's kinds
    Uuid id;
    PendingFile file;
    CertificateFileType type = CertificateFileType::jpg;
    /// The server's original name, else the server id, a full stop and the type.
    std::string originalName;
};

struct Outcome {
    int sent = 0;
    /// In the order fetched; those fetched before a failure are kept.
    std::vector<Download> downloads;
    /// What ended the run early, if anything: the listing, reading a local file, or a request.
    std::exception_ptr error;
};

/// The listing indexed by lower-case server id; the first entry of an id wins.
std::map<std::string, SyncFileInfo> index(const std::vector<SyncFileInfo>& listing);

/// The part type of an upload, from the record's file type.
std::string uploadMime(const std::optional<CertificateFileType>& type);

/// Lists the server's files once, then walks the kinds in order and each kind's records in
/// order: uploads and deletions happen at once, fetched files are kept as pending files in
/// `scratch` (a folder that exists) for the caller to store on its own thread. The first
/// failure ends the walk; a stop request ends it as a lost connection. `moving` hears how many
/// files of how many have moved, before the first and after each. Blocks; call it off the
/// main thread.
Outcome run(SyncClient& client, const std::vector<Kind>& kinds,
            const std::filesystem::path& scratch, std::stop_token stop = {},
            const std::function<void(int moved, int total)>& moving = {});

/// The bytes of a fetched file. Throws `FileError` when it is larger than
/// `CertificateFiles::maxBytes` or cannot be read.
std::string bytes(const Download& download);

} // namespace ScanFileTransfer

} // namespace ostrakel
