// Which way a record's scan moves between this computer and the account server.
#include "ostrakel/cert/certificate_scan_sync.hpp"

namespace ostrakel::CertificateScanSync::detail {

Action decide(bool hasFile, bool hasLocalFile, std::optional<std::int64_t> fileSize,
              std::optional<Date> scanRemovedAt, std::optional<std::int64_t> remoteSize,
              std::optional<std::int64_t> remoteCreatedAt) {
    if (hasFile && hasLocalFile) {
        return !remoteSize || !fileSize || *remoteSize != *fileSize ? Action::upload : Action::none;
    }
    if (!remoteSize) {
        return Action::none;
    }
    if (hasFile || !scanRemovedAt) {
        return Action::download;
    }
    const auto removedMs = scanRemovedAt->roundedMillisecondsSince1970();
    // A removal time that cannot be counted never deletes the server's copy.
    if (!removedMs || !remoteCreatedAt || *remoteCreatedAt <= 0) {
        return Action::download;
    }
    return *remoteCreatedAt <= *removedMs ? Action::deleteRemote : Action::download;
}

} // namespace ostrakel::CertificateScanSync::detail
