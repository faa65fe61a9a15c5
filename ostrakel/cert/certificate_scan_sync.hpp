// Which way a record's scan moves between this computer and the account server, and how a
// pulled record keeps a local scan.
#pragma once

#include "ostrakel/cert/scanned_document.hpp"

#include <cstdint>
#include <optional>

namespace ostrakel::CertificateScanSync {

enum class Action {
    none,
    upload,       ///< send the local file
    download,     ///< fetch the server's file and store it with `storeDownloaded`
    deleteRemote, ///< delete the server's file
};

namespace detail {

Action decide(bool hasFile, bool hasLocalFile, std::optional<std::int64_t> fileSize,
              std::optional<Date> scanRemovedAt, std::optional<std::int64_t> remoteSize,
              std::optional<std::int64_t> remoteCreatedAt);

} // namespace detail

/// Only sizes are compared for an upload. A record without a file that carries a removal
/// deletes the server's file created at or before the removal (milliseconds since 1970,
/// rounded halves away from zero); a later, absent or non-positive creation time, or a
/// removal time that cannot be counted, downloads it again.
template <ScannedDocument R>
Action action(const R& card, bool hasLocalFile, std::optional<std::int64_t> remoteSize,
              std::optional<std::int64_t> remoteCreatedAt) {
    return detail::decide(card.hasFile(), hasLocalFile, card.fileSize, card.scanRemovedAt,
                          remoteSize, remoteCreatedAt);
}

/// The record to keep: `pulled`, except that a pulled record without a file and without a
/// removal takes the file fields of a local record whose file is present.
template <ScannedDocument R>
R merged(const R& pulled, const std::optional<R>& local, bool localFileExists) {
    if (pulled.hasFile() || pulled.scanRemovedAt || !local || !local->hasFile() ||
        !localFileExists) {
        return pulled;
    }
    R kept = pulled;
    kept.fileName = local->fileName;
    kept.fileType = local->fileType;
    kept.fileSize = local->fileSize;
    kept.originalFileName = local->originalFileName;
    return kept;
}

/// The local record's file is an orphan: it had one and the kept record has none.
template <ScannedDocument R> bool dropsLocalFile(const R& kept, const std::optional<R>& local) {
    return local && local->hasFile() && !kept.hasFile();
}

} // namespace ostrakel::CertificateScanSync
