// The scan files of certification cards and insurance policies moved between this computer
// and the account server in one sync run.
#include "ostrakel/sync/scan_file_transfer.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/text_case.hpp"

namespace ostrakel::ScanFileTransfer {

std::map<std::string, SyncFileInfo> index(const std::vector<SyncFileInfo>& listing) {
    std::map<std::string, SyncFileInfo> out;
    for (const auto& info : listing) {
        out.try_emplace(lowerCased(info.certId), info);
    }
    return out;
}

std::string uploadMime(const std::optional<CertificateFileType>& type) {
    return type ? std::string(CertificateFiles::mime(*type)) : "application/octet-stream";
}

Outcome run(SyncClient& client, const std::vector<Kind>& kinds,
            const std::filesystem::path& scratch, std::stop_token stop,
            const std::function<void(int moved, int total)>& moving) {
    Outcome outcome;
    const auto checkStop = [&stop] {
        if (stop.stop_requested()) {
            throw NetworkError(NetworkError::Code::networkConnectionLost, "scan transfer stopped");
        }
    };
    struct Step {
        std::size_t kind;
        const Entry* record;
        const SyncFileInfo* info;
        CertificateScanSync::Action action;
    };
    try {
        checkStop();
        const auto remote = index(client.listFiles());
        // Decided first, so that the progress knows how many files will move.
        std::vector<Step> steps;
        int total = 0;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            for (const Entry& record : kinds[k].records) {
                const auto found = remote.find(lowerCased(record.serverId));
                const SyncFileInfo* info = found == remote.end() ? nullptr : &found->second;
                const auto action = CertificateScanSync::detail::decide(
                    record.hasFile, record.localFile.has_value(), record.fileSize,
                    record.scanRemovedAt,
                    info ? std::optional<std::int64_t>(info->size) : std::nullopt,
                    info ? info->createdAt : std::nullopt);
                if (action == CertificateScanSync::Action::none) {
                    continue;
                }
                if (action != CertificateScanSync::Action::deleteRemote) {
                    ++total;
                }
                steps.push_back(Step{k, &record, info, action});
            }
        }
        int moved = 0;
        if (moving && total > 0) {
            moving(moved, total);
        }
        for (const Step& step : steps) {
            const Entry& record = *step.record;
            checkStop();
            switch (step.action) {
            case CertificateScanSync::Action::none:
                break;
            case CertificateScanSync::Action::upload: {
                auto data = AtomicFile::read(
                    *record.localFile, static_cast<std::uintmax_t>(CertificateFiles::maxBytes));
                if (!data) {
                    throw FileError(*record.localFile, "no scan file");
                }
                const std::string name = record.originalFileName
                                             ? *record.originalFileName
                                             : record.localFile->filename().string();
                client.uploadFile(record.serverId, *data, name, uploadMime(record.fileType));
                ++outcome.sent;
                break;
            }
            case CertificateScanSync::Action::deleteRemote:
                client.deleteFile(record.serverId);
                break;
            case CertificateScanSync::Action::download: {
                auto fetched = client.downloadFile(record.serverId, scratch);
                std::string name = step.info->originalName;
                if (name.empty()) {
                    name = record.serverId + "." + std::string(rawValue(fetched.type));
                }
                outcome.downloads.push_back(Download{step.kind, record.id, std::move(fetched.file),
                                                     fetched.type, std::move(name)});
                break;
            }
            }
            if (step.action != CertificateScanSync::Action::deleteRemote && moving) {
                moving(++moved, total);
            }
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

std::string bytes(const Download& download) {
    auto data = AtomicFile::read(download.file.path(),
                                 static_cast<std::uintmax_t>(CertificateFiles::maxBytes));
    if (!data) {
        throw FileError(download.file.path(), "fetched scan is gone");
    }
    return std::move(*data);
}

} // namespace ostrakel::ScanFileTransfer
