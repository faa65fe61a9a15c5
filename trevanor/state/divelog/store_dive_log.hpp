// The dive log's operations in the state: replacing and deleting entries, dropping and analysing
// profiles, the breathing rate of the year, a second computer's dives and the import of dive
// files, which reads off the main thread with progress and a cancel.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/divelog/dive_file_placement.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/profile_analysis.hpp"
#include "ostrakel/model/deco_model.hpp"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <utility>
#include <vector>

namespace ostrakel::DiveFilePlacement {
struct Plan;
}

namespace trevanor {

class Store;

class DiveLogState : public QObject {
    Q_OBJECT

public:
    explicit DiveLogState(Store& store);
    ~DiveLogState() override;

    // The logged dives and the planner's entries into the log (store_divelog.cpp).

    /// The logged dives that read as entries, in log order; a stored record that does not read
    /// is left out here and stays in the file as it is.
    std::vector<ostrakel::DiveLogEntry> logEntries() const;
    /// With the log switch on and no cave plan open, opens a draft of the current plan for
    /// review (`openLogDraftFromPlan`). Otherwise logs the current plan with its result (none
    /// while computing) at the top of the log and saves; `weightsKg`, when given, replaces the
    /// plan's ballast. An entry that is not valid is refused with catalogue text 15; a logged
    /// one says catalogue text 558.
    void addLogFromPlan(std::optional<double> weightsKg);
    /// `addLogFromPlan` for the log's own button: only a plan the diver changed or opened from
    /// the saved plans is logged; a sample or new plan left as it was opened says catalogue
    /// text 28843 instead and logs nothing.
    void logDiversPlan();
    /// Logs the current cave plan as dived: its place, its deepest point and the cave result's
    /// run time (none while the result is missing or failed); refused with catalogue text 15
    /// when the entry is not valid, catalogue text 558 once saved.
    void addVizuLogFromPlan();
    /// The stored profile of a logged dive (same id, ignoring letter case), or none when there is
    /// none or it does not read.
    std::optional<ostrakel::DiveProfile> diveProfileFor(const ostrakel::DiveLogEntry& entry) const;
    /// A profile record of that id is stored, readable or not: an unreadable one (another
    /// build's) is never replaced by a download.
    bool hasDiveProfile(const ostrakel::Uuid& id) const;
    /// Links the logged dive `entryId` to the saved plan `planId` (none: removes the link) and
    /// saves; an unknown dive, or one whose record does not read, changes nothing
    /// (store_vizu_compare.cpp).
    void linkLoggedDive(const ostrakel::Uuid& entryId, const std::optional<ostrakel::Uuid>& planId);

    // The log's own operations (store_dive_log.cpp).

    /// Replaces the valid entry of the same id, orders the log newest first and saves, and says
    /// the dive was changed; an invalid entry or an unknown id changes nothing.
    void updateLog(const ostrakel::DiveLogEntry& entry);
    /// Removes the entry, its profile and the photos it owns; saves, and says the dive was
    /// deleted.
    void deleteLog(const ostrakel::Uuid& id);
    /// Removes the entry's profile; saves.
    void removeDiveProfile(const ostrakel::DiveLogEntry& entry);

    /// The tissue replay of the entry's stored profile under the current plan's model; none
    /// without a profile.
    std::optional<ostrakel::ProfileAnalysis> analysis(const ostrakel::DiveLogEntry& entry) const;
    /// The same replay for a given profile and model: the entry's first gas that reads (air
    /// else), a rebreather's diluent, a setpoint of 1.3 bar, sea level in salt water.
    static ostrakel::ProfileAnalysis analyse(const ostrakel::DiveProfile& profile,
                                             const ostrakel::DiveLogEntry& entry,
                                             const ostrakel::DecoModel& model);
    /// Gradient factors of the model: its own for Bühlmann, 30/70 for VPM-B.
    static std::pair<int, int> gradientFactors(const ostrakel::DecoModel& model);
    /// The mean breathing rate of the last year's logged dives, litres per minute.
    std::optional<double> logRMV() const;

    struct SecondCounts {
        int created = 0;
        int attached = 0;
        int kept = 0;
        friend bool operator==(const SecondCounts&, const SecondCounts&) = default;
    };
    /// Places a second computer's dives into the log; the caller saves.
    SecondCounts mergeSecondComputer(
        std::vector<std::pair<ostrakel::RecordedDive, ostrakel::DiveProfile>> pairs);

    /// Reads the files off the main thread, then changes the log and the profiles in one step
    /// and saves; the report follows only a successful save. A second call while one runs is
    /// ignored. `done` runs on the main thread however it ended.
    void importDiveFiles(std::vector<std::filesystem::path> paths, std::function<void()> done = {});
    bool importing() const { return running_ != nullptr; }
    /// Files read so far and files chosen, while an import runs.
    std::pair<int, int> importProgress() const { return {filesDone_, filesTotal_}; }
    /// Ends the running import without changing anything.
    void cancelImport();

    /// An imported dive that may be logged already, and what the user made of it.
    struct Asked {
        ostrakel::DiveFilePlacement::LikelyDuplicate dive;
        std::optional<bool> kept; ///< none while undecided
    };
    /// The questions of this session's imports, in the order found; the decided ones stay until
    /// the next import ends. None is added to the log unless the user keeps it.
    const std::vector<Asked>& likelyDuplicates() const { return likely_; }
    /// Makes the undecided dive `id` an entry of its own with its profile and saves (`keep`), or
    /// drops it; an id not asked about, or decided already, changes nothing.
    void decideLikelyDuplicate(const ostrakel::Uuid& id, bool keep);

    /// Pairs of entries that may record one dive, as the last sync found them.
    int possibleDuplicatePairs() const { return possibleDuplicatePairs_; }
    void countDuplicates();

    /// The log ordered newest first, keeping the order of equal dates; records that do not
    /// read as entries go last.
    void sortNewestFirst();
    /// The state's attaching of a profile to `log[index]`, without announcing; `logChanged` is
    /// raised when the entry's figures changed. An entry without a lowest water temperature
    /// takes `lowestC` when given (the dive file's own), else the profile's.
    bool attachQuietly(ostrakel::DiveProfile profile, std::size_t index, bool& logChanged,
                       std::optional<double> lowestC = std::nullopt);

signals:
    /// An import started, advanced or ended.
    void importChanged();

private:
    friend class StoreGarmin;
    friend class StoreGuided;
    friend class StoreLogDraft;

    /// Puts a checked entry first in the log and saves; text 15 when it is not valid or cannot
    /// be stored, text 558 once saved.
    void logAtTop(const ostrakel::DiveLogEntry& entry);
    /// Links `profile` to `log[index]` (a valid index): it takes the entry's id, replaces the
    /// entry's earlier profile, and fills the entry's average depth and lowest temperature when
    /// the entry has none. Publishes; the caller saves. False when the entry or the profile cannot
    /// be read or written.
    bool attach(ostrakel::DiveProfile profile, std::size_t index);

    struct Running;
    void finishImport(const std::shared_ptr<Running>& run);
    /// Makes the planned entries (up to the log's cap) and attaches the profiles, in one step,
    /// and holds the plan's likely duplicates for the user; gives the number of entries left
    /// out by the cap.
    int apply(const ostrakel::DiveFilePlacement::Plan& plan);
    std::set<ostrakel::Uuid> profileIds() const;
    /// Says that a dive was added. A later word about the same dive (changed, deleted) is a
    /// notice of its own: the one that it was added waits on until the diver has read it.
    void sayAdded();

    Store& store_;
    std::shared_ptr<Running> running_;
    int filesDone_ = 0;
    int filesTotal_ = 0;
    int possibleDuplicatePairs_ = 0;
    std::vector<Asked> likely_;
    /// Counts changes of the log and the profiles, so an import knows its snapshot is stale.
    std::uint64_t generation_ = 0;
};

} // namespace trevanor
