// The trip book's photo files against the account: what is uploaded and downloaded, and how the
// outcome and the storage figures are published.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/text_case.hpp"

#include <sys/stat.h>

namespace ostrakel {

TripBook::FileRun TripBook::transferFiles(SyncClient& client, PrivatePhotoStore& photos,
                                          const PhotoSync::Prefs& prefs,
                                          const std::function<void(const PhotoUsage&)>& listed,
                                          std::stop_token stop,
                                          const std::function<void(int moved, int total)>& moving) {
    const auto checkStop = [&stop] {
        if (stop.stop_requested()) {
            throw NetworkError(NetworkError::Code::networkConnectionLost, "photo transfer stopped");
        }
    };
    FileRun run;
    const PhotoList list = client.listPhotos();
    run.listed = list.usage;
    run.listed.count = static_cast<std::int64_t>(list.items.size());
    if (listed) {
        listed(run.listed);
    }
    std::set<std::string> onServer;
    for (const auto& photo : list.items) {
        onServer.insert(lowerCased(photo.id));
    }
    std::vector<PhotoRecord> records = photos.all();
    std::erase_if(records, [&](const PhotoRecord& r) { return !PhotoSync::syncable(r, prefs); });
    const auto transfers = PhotoSync::transfers(
        records, [&](std::string_view id) { return photos.hasFile(id); }, onServer);
    const int total = static_cast<int>(transfers.upload.size() + transfers.download.size());
    int moved = 0;
    const auto movedOne = [&] {
        if (moving) {
            moving(++moved, total);
        }
    };
    if (moving && total > 0) {
        moving(0, total);
    }

    for (const std::string& id : transfers.upload) {
        checkStop();
        const auto record = photos.record(id);
        const auto bytes = record ? photos.data(*record) : std::nullopt;
        if (bytes) {
            try {
                client.uploadPhoto(id, *bytes, record->fileType);
                ++run.result.sent;
            } catch (const PhotoUploadError& refusal) {
                if (refusal.kind() == PhotoUploadError::Kind::quotaExceeded) {
                    run.result.quota = refusal;
                    break;
                }
            }
        }
        movedOne();
    }
    if (run.result.quota) {
        // The uploads the quota stopped do not move; the downloads still do.
        moved = static_cast<int>(transfers.upload.size());
        if (moving) {
            moving(moved, total);
        }
    }

    if (!transfers.download.empty()) {
        // The downloads land beside the files they become; a missing folder is made private.
        ::mkdir(photos.directory().c_str(), 0700);
    }
    for (const std::string& id : transfers.download) {
        checkStop();
        // The client writes into a hidden new file that is removed whatever happens below; a
        // photo's file is replaced only by checked bytes, written atomically by the store.
        std::optional<PendingFile> file;
        try {
            file.emplace(client.downloadPhoto(id, photos.directory()));
        } catch (const NetworkError& failure) {
            // No photo may be larger; it would be refused at every run and stop every sync.
            if (failure.code() == NetworkError::Code::replyTooLarge) {
                continue;
            }
            throw;
        }
        const auto bytes =
            AtomicFile::read(file->path(), static_cast<std::uintmax_t>(PhotoPolicy::maxBytes));
        if (bytes && photos.putFile(id, *bytes)) {
            ++run.result.received;
        }
        movedOne();
    }

    if (run.result.sent > 0) {
        try {
            run.after = client.photoUsage();
        } catch (const std::exception&) {
            // The usage as listed stands.
        }
    }
    return run;
}

void TripBook::setUsage(const PhotoUsage& usage) {
    usage_ = usage;
    photosChanged();
}

void TripBook::filesDone(const FileRun& run) {
    if (run.result.sent > 0 || run.result.quota) {
        quotaError_ = run.result.quota;
    }
    photoRecords_ = photos_->all();
    if (run.after) {
        usage_ = run.after;
    }
    photosChanged();
}

TripBook::FileResult TripBook::syncFiles(SyncClient& client) {
    const FileRun run =
        transferFiles(client, *photos_, prefs_, [this](const PhotoUsage& u) { setUsage(u); });
    filesDone(run);
    return run.result;
}

} // namespace ostrakel
