// The diver's trips, kept in "trips.json", their private photos and the photos' sync
// preferences and storage figures, with the fly-after-dive inputs the book gathers.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/photos/photo_sync.hpp"
#include "ostrakel/photos/private_photo_store.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/sync_item.hpp"
#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/server_photo.hpp"
#include "ostrakel/trips/photo_import.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_safety.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class Settings;
class SitePhotoStore;
class SyncClient;

/// One store of trips. Not thread-safe: driven from one thread. Every edit writes the whole
/// file at once; a failed write throws `FileStoreError` with the change already in `trips()`.
class TripBook {
public:
    static constexpr std::string_view fileName = "trips.json";
    static constexpr std::string_view prefsFileName = "photo-sync.json";
    static constexpr std::string_view photosFolder = "photos";
    /// The record sync collections of the book; names compare exactly.
    static constexpr std::array<std::string_view, 2> collections{"trips", "photos"};
    /// User defaults key of the photo quota in megabytes.
    static constexpr std::string_view quotaKey = "photoQuotaMb";
    static constexpr std::int64_t defaultQuotaMb = 500;

    /// What became of one received sync item.
    enum class Applied { received, deleted, skipped, notApplied };

    /// The outcome of one photo file transfer.
    struct FileResult {
        int sent = 0;
        int received = 0;
        /// The quota refusal that stopped the uploads.
        std::optional<PhotoUploadError> quota{};
    };

    /// What a file transfer found, for publishing on the book's thread.
    struct FileRun {
        FileResult result;
        /// The usage as listed before any transfer.
        PhotoUsage listed;
        /// The usage asked for after uploads; none when not asked or the request failed.
        std::optional<PhotoUsage> after{};
    };

    /// Whether a logged dive needed stops, and when the tissue model clears it to fly.
    using Judge =
        std::function<std::pair<std::optional<bool>, std::optional<Date>>(const DiveLogEntry&)>;
    using PlanLookup = std::function<std::optional<TripSafety::PlanInfo>(std::string_view)>;

    /// Loads "trips.json" and "photo-sync.json" from `directory` and the photo index from its
    /// "photos" folder: damaged or invalid trips are held aside by the store and reported in
    /// `issues()`; an unreadable file gives no trips or the default preferences. The quota is
    /// read from `defaults` ("photoQuotaMb") when given, else 500. The photos of
    /// `sitePhotos`, when given, are copied into the private photo store the first time. A
    /// read-only book reads everything and creates or writes nothing, site photo copies
    /// included.
    explicit TripBook(std::filesystem::path directory, JSONFileStore::Clock clock = Date::now,
                      Settings* defaults = nullptr, const SitePhotoStore* sitePhotos = nullptr,
                      JSONFileStore::Access access = JSONFileStore::Access::readWrite);
    ~TripBook();
    TripBook(const TripBook&) = delete;
    TripBook& operator=(const TripBook&) = delete;

    const std::vector<Trip>& trips() const { return trips_; }
    /// The trip store's issues, then the photo index's.
    std::vector<std::string> issues() const;
    /// The same in their kept form (`JSONFileStore::keptIssues`).
    std::vector<WarningArg> keptIssues() const;
    /// No trips and no photo records.
    bool isEmpty() const { return trips_.empty() && photoRecords_.empty(); }
    JSONFileStore& storage() { return storage_; }

    /// Called after every change of `trips()`.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    /// Called after every change of the photo records, preferences, usage, quota error or quota.
    void setOnPhotoChange(std::function<void()> onChange) { onPhotoChange_ = std::move(onChange); }

    // --- Photos ---

    /// A copy of the photo index, in index order.
    const std::vector<PhotoRecord>& photoRecords() const { return photoRecords_; }
    const PhotoSync::Prefs& prefs() const { return prefs_; }
    const std::optional<PhotoUsage>& usage() const { return usage_; }
    const std::optional<PhotoUploadError>& quotaError() const { return quotaError_; }
    std::int64_t quotaMb() const { return quotaMb_; }
    /// The private photo store; thread-safe, so a file transfer may use it off this thread.
    PrivatePhotoStore& photoStore() { return *photos_; }

    /// The file of a record in the photos folder; none when its id cannot name a file.
    std::optional<std::filesystem::path> url(const PhotoRecord& record) const;
    bool hasFile(const PhotoRecord& record) const;
    /// The records of that kind whose owner id equals `ownerId` ignoring case, oldest
    /// `addedAt` first, then by id in UTF-16 order, then in index order.
    std::vector<PhotoRecord> photos(PhotoOwnerKind kind, std::string_view ownerId) const;
    /// Stores a prepared photo under a new id, with the trip id only for trips and their
    /// flights, transfers and stays. Throws `PhotoError` or `FileStoreError`; nothing is stored
    /// then.
    PhotoRecord addPhoto(const PhotoImport::Prepared& prepared, PhotoOwnerKind owner,
                         std::string_view ownerId, const std::optional<std::string>& tripId);
    /// Stores the record with the caption cut to the longest run of whole characters that fits
    /// 500 UTF-16 units; a failed write is ignored.
    void setCaption(const PhotoRecord& record, std::string_view caption);
    /// The record's index entry and file go; a failure is ignored.
    void deletePhoto(const PhotoRecord& record);
    /// Removes every photo of those owners of that kind (ids ignoring case), with their files.
    void removeOwners(PhotoOwnerKind kind, const std::set<std::string>& ownerIds);
    /// The record's kind may sync under the current preferences and it is a "jpg" or "png" of 1
    /// to 10,485,760 bytes.
    bool syncs(const PhotoRecord& record) const;
    /// Stores the preferences (a failed write is ignored); true exactly when a kind of photo
    /// sync that was off is now on.
    bool setPrefs(const PhotoSync::Prefs& prefs);
    /// Values below 1 are ignored.
    void setQuotaMb(std::int64_t megabytes);
    /// Reads the photo index anew.
    void refreshPhotoRecords();

    // --- Record sync ---

    /// Trip items in stored order, then the items of the photos that sync, in index order;
    /// `updatedAt` 0, ids lower-cased. Throws `EncodingError` for the first record that cannot
    /// be written; nothing partial is returned.
    std::vector<SyncItem> syncItems() const;
    /// The hashes without the keys of photos that do not sync now, so that a photo only held
    /// back is not pushed as a deletion.
    std::map<std::string, std::string>
    hashesForPush(const std::map<std::string, std::string>& hashes) const;
    /// Keys of trips and photos that could not be loaded (or all known keys of a file that did
    /// not load completely): they must not be pushed as deletions.
    std::set<std::string> retainedKeys(const std::set<std::string>& knownKeys) const;
    /// Applies one pulled item of "trips" or "photos"; none for another collection. Never
    /// throws: undecodable or invalid records and mismatched ids are skipped, failed saves
    /// ignored.
    std::optional<Applied> apply(const SyncItem& item);

    // --- Photo files ---

    /// Lists the account's photos, uploads the files it lacks and downloads the files missing
    /// here, one at a time, using only `photos` (thread-safe) and `prefs`: it may run off the
    /// book's thread. `listed` is told the usage as listed before any transfer. Downloads are
    /// checked (size, type) before they replace anything; a failed transfer leaves local files
    /// as they were. A quota refusal stops the uploads only; a too-large refusal skips one
    /// photo; any other failure is thrown. A stop asked for through `stop` ends the transfer
    /// between two files with `NetworkError` `networkConnectionLost`. `moving` hears how many
    /// files of how many have moved, before the first and after each.
    static FileRun transferFiles(SyncClient& client, PrivatePhotoStore& photos,
                                 const PhotoSync::Prefs& prefs,
                                 const std::function<void(const PhotoUsage&)>& listed = {},
                                 std::stop_token stop = {},
                                 const std::function<void(int moved, int total)>& moving = {});
    /// Publishes a finished transfer: the quota error when something was sent or the quota
    /// stopped the uploads, the photo records, and the usage after uploads when known.
    void filesDone(const FileRun& run);
    /// Publishes the usage as listed.
    void setUsage(const PhotoUsage& usage);
    /// `transferFiles` and `filesDone` on this thread.
    FileResult syncFiles(SyncClient& client);

    std::optional<Trip> trip(std::string_view id) const;
    std::vector<Trip> sorted(std::int64_t nowMs, std::string_view deviceZone) const;
    std::optional<Trip> tripOfDive(std::string_view diveId) const;

    /// False, with nothing changed, for an invalid trip; otherwise stores it (a new id at the
    /// front, a known one in place) with `updatedAt` now.
    bool upsert(const Trip& trip);
    /// Writes the book without the trip, then removes its photos. A failed write throws
    /// `FileStoreError` with the trip and its photos kept.
    void remove(std::string_view id);
    void link(const std::vector<std::string>& diveIds, std::string_view tripId);
    void unlink(std::string_view diveId, std::string_view tripId);
    void exclude(std::string_view diveId, std::string_view tripId);
    void restore(std::string_view diveId, std::string_view tripId);
    /// Empties the book: trips, photos with their files, usage and quota error; a failed write
    /// is ignored. The preferences and the quota stay.
    void wipe();

    /// Run time and deco flag of a plan, from the cache while the plan is unchanged.
    TripSafety::PlanInfo planInfo(const PlanInput& plan);
    /// The same worked out afresh; reads nothing of the book, so it may run on any thread.
    static TripSafety::PlanInfo planInfoOf(const PlanInput& plan);
    static std::optional<PlanInput> plan(std::string_view id, const std::vector<PlanInput>& plans);
    /// Reads nothing of the book, so it may run on any thread with a judge that may.
    static std::vector<TripSafety::TripDive> checkDives(const Trip& trip,
                                                        const std::vector<DiveLogEntry>& log,
                                                        const std::vector<PhoneDive>& pending,
                                                        const Judge& judge, const PlanLookup& plan,
                                                        std::string_view deviceZone);
    std::map<std::string, std::vector<TripSafety::FlightCheck>>
    allChecks(const std::vector<DiveLogEntry>& log, const std::vector<PhoneDive>& pending,
              const Judge& judge, const std::vector<PlanInput>& plans, std::string_view deviceZone);

private:
    struct PlanRun {
        PlanInput plan;
        TripSafety::PlanInfo info;
    };

    void save();
    void changed();
    void photosChanged();
    /// Removes photos by id, ignoring failures.
    void dropPhotos(const std::vector<PhotoRecord>& records);
    Applied applyTrip(const SyncItem& item, const std::string& id);
    Applied applyPhoto(const SyncItem& item, const std::string& id);

    JSONFileStore storage_;
    std::unique_ptr<PrivatePhotoStore> photos_;
    Settings* defaults_ = nullptr;
    std::vector<Trip> trips_;
    std::vector<PhotoRecord> photoRecords_;
    PhotoSync::Prefs prefs_;
    std::optional<PhotoUsage> usage_;
    std::optional<PhotoUploadError> quotaError_;
    std::int64_t quotaMb_ = defaultQuotaMb;
    std::map<std::string, PlanRun> planRuns_;
    std::function<void()> onChange_;
    std::function<void()> onPhotoChange_;
};

} // namespace ostrakel
