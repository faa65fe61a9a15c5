// The dive log's operations in the state: replacing and deleting entries, dropping and analysing
// profiles, the breathing rate of the year, a second computer's dives and the import of dive
// files, which reads off the main thread with progress and a cancel.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/profile_analysis.hpp"
#include "ostrakel/model/deco_model.hpp"

#include <QObject>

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

    /// Replaces the valid entry of the same id, orders the log newest first and saves; an
    /// invalid entry or an unknown id changes nothing.
    void updateLog(const ostrakel::DiveLogEntry& entry);
    /// Removes the entry, its profile and the photos it owns; saves.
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

    /// Pairs of entries that may record one dive, as the last sync found them.
    int possibleDuplicatePairs() const { return possibleDuplicatePairs_; }
    void countDuplicates();

    /// The log ordered newest first, keeping the order of equal dates; records that do not
    /// read as entries go last.
    void sortNewestFirst();
    /// The state's attaching of a profile to `log[index]`, without announcing; `logChanged` is
    /// raised when the entry's figures changed.
    bool attachQuietly(ostrakel::DiveProfile profile, std::size_t index, bool& logChanged);

signals:
    /// An import started, advanced or ended.
    void importChanged();

private:
    struct Running;
    void finishImport(const std::shared_ptr<Running>& run);
    /// Makes the planned entries (up to the log's cap) and attaches the profiles, in one step;
    /// gives the number of entries left out by the cap.
    int apply(const ostrakel::DiveFilePlacement::Plan& plan);
    std::set<ostrakel::Uuid> profileIds() const;

    Store& store_;
    std::shared_ptr<Running> running_;
    int filesDone_ = 0;
    int filesTotal_ = 0;
    int possibleDuplicatePairs_ = 0;
    /// Counts changes of the log and the profiles, so an import knows its snapshot is stale.
    std::uint64_t generation_ = 0;
};

} // namespace trevanor
