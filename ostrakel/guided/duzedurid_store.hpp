// The guided planner's own file ("duzedurid.json"): the state of its modes and one record per
// plan it saved; its text form, loading and saving, the one-time takeover of the older plan
// files, reconciliation with the saved plans, and the chains of plan versions.
#pragma once

#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrakel {

class JSONFileStore;
struct PlanInput;

/// Which mode saved a plan and where it stands in its chain of versions. Identifiers are
/// compared in lower case everywhere.
struct PlanMeta {
    std::string planId;
    ProvMode planMode;
    std::int64_t version = 1;
    std::string rootId; ///< the plan that starts the chain
    std::optional<std::string> fromId{};
    std::int64_t savedAt = 0; ///< milliseconds since 1970

    PlanMeta(std::string planId_, ProvMode planMode_, std::int64_t version_ = 1,
             std::optional<std::string> rootId_ = std::nullopt,
             std::optional<std::string> fromId_ = std::nullopt, std::int64_t savedAt_ = 0)
        : planId(std::move(planId_)), planMode(planMode_), version(version_),
          rootId(rootId_ ? std::move(*rootId_) : planId), fromId(std::move(fromId_)),
          savedAt(savedAt_) {}

    friend bool operator==(const PlanMeta&, const PlanMeta&) = default;
};

struct DuzeduridFile {
    static constexpr std::int64_t schemaVersion = 1;

    std::int64_t schema = schemaVersion; ///< kept as read; nothing compares it
    DuzeduridState state{};
    std::vector<PlanMeta> plans{};
    bool migrated164 = false; ///< the older plan files were taken over

    friend bool operator==(const DuzeduridFile&, const DuzeduridFile&) = default;
};

/// The recreational planner's dive, for the recreational mode's first tree.
struct RecSeed {
    double depthM;
    double durationMin;

    friend bool operator==(const RecSeed&, const RecSeed&) = default;
};

/// All six keys always, an absent `fromId` as null. Reading throws `DecodingError` without
/// "planId" or "planMode" or with a mode text other than the four.
nlohmann::json toJson(const PlanMeta& meta);
PlanMeta fromJson(const nlohmann::json& json, std::type_identity<PlanMeta>);
/// A null key counts as missing; a value of the wrong kind fails the whole file.
nlohmann::json toJson(const DuzeduridFile& file);
DuzeduridFile fromJson(const nlohmann::json& json, std::type_identity<DuzeduridFile>);

template <> struct RecordCoding<DuzeduridFile> {
    static DuzeduridFile decode(const nlohmann::json& json);
    static void encode(const DuzeduridFile& file, nlohmann::json& out);
};

template <> struct RecordCoding<DuzeduridMarks> {
    static DuzeduridMarks decode(const nlohmann::json& json);
    static void encode(const DuzeduridMarks& marks, nlohmann::json& out);
};

/// Pure functions of values, except `load`, `save` and `loadMigrating`, which go through the
/// data folder's file store.
namespace DuzeduridStore {

inline constexpr std::string_view file = "duzedurid.json";
inline constexpr std::string_view marksFile = "duzedurid-marks.json";

/// The hyphenated lower-case text of a plan identifier.
std::string key(const Uuid& id);
/// Identifier texts compare without regard to letter case (ASCII: they are hexadecimal).
std::string lowered(std::string_view id);
bool sameId(std::string_view a, std::string_view b);
/// Milliseconds since 1970, halves away from zero. A time that is not finite counts as 0; one
/// beyond the 64-bit range is clamped to it.
std::int64_t millis(Date date);
/// Compact JSON with sorted keys and a slash written "\/". Throws `EncodingError` on a number
/// that is not finite.
std::string encode(const DuzeduridFile& file);
/// Throws `JsonReadError` on text that is not JSON and `DecodingError` on a bad record.
DuzeduridFile decode(std::string_view text);
/// The stored file, or its last good copy; nothing when neither is usable.
std::optional<DuzeduridFile> load(JSONFileStore& store);
/// Throws `FileStoreError`; the file on disk then stays as it was.
void save(const DuzeduridFile& file, JSONFileStore& store);

// Takeover of the older files and repair.

/// vizu with a cave plan, ccrTech on a rebreather, else ocTech; never rec.
ProvMode modeOf(const PlanInput& plan);
/// The first deepest level's depth and its time (all levels' time for a cave plan), when both
/// are finite and above zero.
std::optional<std::pair<double, double>> depthTime(const PlanInput& plan);
/// Gives every saved plan without a record one of version 1, appended in list order.
DuzeduridFile reconcile(const DuzeduridFile& file, const std::vector<PlanInput>& plans);
/// The one-time takeover (unless `migrated164`), then `reconcile`.
DuzeduridFile migrate(const std::optional<DuzeduridFile>& file, const std::vector<PlanInput>& plans,
                      const std::vector<PlanInput>& drafts, const std::optional<RecSeed>& rec);
/// The older drafts the takeover reads ("current.json", "draft-oc.json", "draft-ccr.json"),
/// those that load and pass `keep`.
std::vector<PlanInput> olderDrafts(JSONFileStore& store,
                                   const std::function<bool(const PlanInput&)>& keep = {});
/// Reads the file, "plans.json" and (before the takeover) the three older drafts; writes the
/// result back when it changed. Never fails.
DuzeduridFile loadMigrating(JSONFileStore& store, const std::optional<RecSeed>& rec);
/// Built trees whose summary predates the breathing-rate rule turn stale from env on.
DuzeduridFile sacRuleStale(const DuzeduridFile& file);

// Plan versions.

const PlanMeta* meta(const DuzeduridFile& file, std::string_view planId);
const PlanMeta* meta(const DuzeduridFile& file, const Uuid& id);
/// The saved plans recorded for the mode, latest save first (stable).
std::vector<PlanInput> plansOf(const DuzeduridFile& file, ProvMode mode,
                               const std::vector<PlanInput>& plans);
/// The first of the latest saved plans recorded for the mode.
std::optional<PlanInput> lastPlan(const DuzeduridFile& file, ProvMode mode,
                                  const std::vector<PlanInput>& plans);
/// The plan as version 1 of a chain of its own, at the end of the records.
DuzeduridFile recordSaved(const DuzeduridFile& file, const PlanInput& plan, ProvMode mode);
/// "name · vN" for versions 2 and above.
std::string versionName(std::string_view name, std::int64_t version);
/// The recalculated plan as the next version of `old`'s chain, and the file with its record.
/// A chain already numbered up to the largest integer keeps that number for the new version.
std::pair<PlanInput, DuzeduridFile> newVersion(const DuzeduridFile& file, const PlanInput& old,
                                               const PlanInput& recalculated, Date now,
                                               const Uuid& newId);
/// The whole chain of the plan by version number; empty without a record.
std::vector<PlanMeta> versions(const DuzeduridFile& file, std::string_view planId);

} // namespace DuzeduridStore

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanMeta> {
    std::size_t operator()(const ostrakel::PlanMeta& meta) const noexcept;
};
template <> struct std::hash<ostrakel::DuzeduridFile> {
    std::size_t operator()(const ostrakel::DuzeduridFile& file) const noexcept;
};
