// The one JSON form of a plan, in the own record style and in the Android edition's style.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date_coding.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

namespace ostrakel {

class AnyJSON;

/// The plan's record, "savedAt" in the date form of `dates` (the data folder's coder or the
/// sync coder). A plan whose cave plan is out of step with its atlas route is sealed first
/// (`VizuAtlasRoutes::sealed`, asked once) and the sealed plan written. A plan whose
/// `androidRecord` holds a JSON object is written in that style: its current values merged onto the
/// kept record, every key this system does not know written back unchanged; any other plan in the
/// own style, the fourteen keys with optional ones only when present. Throws `EncodingError` (a
/// number that is not finite, nesting too deep); nothing partial is returned.
nlohmann::json toJson(const PlanInput& plan, DateCoding dates);

/// Reads a record of either style. "id", "name", "env", "cylinders", "levels", "settings" and
/// "savedAt" are required; a missing or null optional key is absent, a malformed one fails the
/// record, except "rebreather", which then reads as absent. A record in the Android style is
/// kept whole as `androidRecord`. Throws `DecodingError` naming the failing key.
PlanInput planInputFromJson(const nlohmann::json& json, DateCoding dates);

/// Deepest nesting of arrays and objects read from outside text; a plan record needs far less.
inline constexpr std::size_t planRecordMaxDepth = 64;

/// Reads a record from outside text (a fetched share, a synced record body) with the bounds of
/// `parseJson`: nesting deeper than `planRecordMaxDepth` or text past `maxBytes` is refused.
/// Throws `JsonReadError` for text that is not such JSON, `DecodingError` as
/// `planInputFromJson`.
PlanInput planInputFromText(std::string_view text, DateCoding dates,
                            std::size_t maxBytes = 16u * 1024u * 1024u);

namespace PlanRecordStyle {

/// The style test: an object whose "settings" is a non-empty object whose "model" is an object
/// with "type" and with neither "vpmB" nor "buhlmannGF".
bool isAndroidRecord(const AnyJSON& value);

/// True when the plan keeps a record of the Android style.
inline bool isAndroidRecord(const PlanInput& plan) {
    return plan.androidRecord.has_value();
}

/// The plan without its kept record, so that it is written in the own style.
PlanInput asNewRecord(PlanInput plan);

/// The plan's record as the sync coder gives it: `toJson(plan, DateCoding::sync)` as `AnyJSON`.
/// Throws `EncodingError`.
AnyJSON syncJson(const PlanInput& plan);

} // namespace PlanRecordStyle

} // namespace ostrakel
