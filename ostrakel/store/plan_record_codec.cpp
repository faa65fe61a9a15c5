// The one JSON form of a plan, in the own record style and in the Android edition's style.
#include "ostrakel/store/plan_record_codec.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/store/json_file_store_retention_internal.hpp"
#include "ostrakel/store/plan_record_codec_internal.hpp"
#include "ostrakel/store/plan_record_merge.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

namespace {

using detail::Json;
using Merge = std::span<const std::string_view>;

// The record name used in error messages: by the reader, by `at`, and as the prefix
// `planInputFromJson` puts before a library error.
constexpr std::string_view planInputRecord = "PlanInput";

// Keys the Android edition writes as null instead of leaving them out; the kept ones only
// where its record already had them.
constexpr std::array<std::string_view, 1> cylinderNullKeys = {"switchPpO2"};
constexpr std::array<std::string_view, 3> settingsNullKeys = {"bailoutSAC", "bailoutAfterMinutes",
                                                              "bailoutLostCylinderId"};
// Unlike the three keys above, these pass through `keysOf` first, so a record that never had one
// of them does not gain it.
constexpr std::array<std::string_view, 16> settingsKeptNullKeys = {
    "gfsHigh",           "scr",           "ccrStopsAscentRate",
    "bailoutTurnPoint",  "stopPadding",   "manualSetpoints",
    "gasSetDiluentMode", "gasSetGasMode", "gasSetProposed",
    "gasSetAgency",      "gasSetProgram", "gasSetAccepted",
    "sacBottomFactor",   "sacDecoFactor", "sacBottomCalc",
    "sacDecoCalc"};
constexpr std::array<std::string_view, 1> settingsReplaced = {"model"};
constexpr std::array<std::string_view, 2> levelKeptNullKeys = {"travelRateMpm", "vizuLeg"};
constexpr std::array<std::string_view, 2> snapshotKeptNullKeys = {"gasSetProposed",
                                                                  "gasSetAccepted"};

// Every key the writer produces itself; any other key of a kept record passes through.
constexpr std::array<std::string_view, 14> planKeys = {"id",
                                                       "name",
                                                       "env",
                                                       "cylinders",
                                                       "levels",
                                                       "settings",
                                                       "previous",
                                                       "equipmentSnapshots",
                                                       "siteId",
                                                       "vizu",
                                                       "certAck",
                                                       "rebreather",
                                                       "equipmentChoice",
                                                       "savedAt"};

AnyJSON syncOf(const Json& planJson) {
    return SyncCoding::json(planJson);
}

// Some `toJson` results are `ordered_json`; they are turned into `Json` first so that both
// overloads end in the same conversion.
AnyJSON syncOf(const nlohmann::ordered_json& planJson) {
    return SyncCoding::json(Json(planJson));
}

// Null means the key is missing; a key that holds null gives a pointer to that null value. The
// pointer leads into `object` and lasts only as long as the entry does.
const AnyJSON* member(const AnyJSON::Object& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

// Those of `keys` that `kept` (an object, or anything else) has.
std::vector<std::string_view> keysOf(const AnyJSON* kept, Merge keys) {
    // The views come from `keys`, the constant tables above, not from `kept`, so the result stays
    // valid whatever happens to the kept value.
    std::vector<std::string_view> present;
    const auto* object = kept != nullptr ? kept->asObject() : nullptr;
    if (object == nullptr) {
        return present;
    }
    for (const auto key : keys) {
        if (object->contains(key)) {
            present.push_back(key);
        }
    }
    return present;
}

// Builds the levels in plan order, gives each the null keys its kept counterpart had, then merges
// the whole list onto the kept one. The nulls go in before the merge, so that `merge` already sees
// them as part of the new levels.
AnyJSON levelsJson(const PlanInput& plan, const AnyJSON* kept) {
    // Each level takes its null keys from the kept level it is merged onto.
    std::vector<std::optional<std::string>> keys;
    keys.reserve(plan.levels.size());
    for (const auto& level : plan.levels) {
        keys.emplace_back(level.id.lowercaseText());
    }
    const auto* keptLevels = kept != nullptr ? kept->asArray() : nullptr;
    // `pairs` runs parallel to `plan.levels`. Without a kept array it holds only null pointers,
    // and a null pointer makes `keysOf` return nothing, so such levels get no extra nulls.
    const auto pairs = keptLevels != nullptr ? PlanRecordMerge::pairByIdentifier(keys, *keptLevels)
                                             : std::vector<const AnyJSON*>(keys.size());
    AnyJSON::Array levels;
    levels.reserve(plan.levels.size());
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        levels.push_back(PlanRecordMerge::withNulls(syncOf(toJson(plan.levels[i])),
                                                    keysOf(pairs[i], levelKeptNullKeys)));
    }
    return PlanRecordMerge::merge(AnyJSON(std::move(levels)), kept);
}

AnyJSON settingsJson(const PlanInput& plan, const AnyJSON* kept) {
    // Two rounds of nulls: the first keys are handed over for every Android record, the second
    // only where the kept settings had them.
    AnyJSON settings = PlanRecordMerge::withNulls(syncOf(toJson(plan.settings)), settingsNullKeys);
    settings = PlanRecordMerge::withNulls(std::move(settings), keysOf(kept, settingsKeptNullKeys));
    if (auto* object = settings.asObject()) {
        // `model` is put into its Android form before the merge. `isAndroidRecord` tells the two
        // styles apart by the keys inside `model`, so the form written here decides how the record
        // is read next time.
        object->insert_or_assign("model", plan.settings.model.androidJSON());
    }
    return PlanRecordMerge::merge(settings, kept, settingsReplaced);
}

// Takes the whole record, not just the kept snapshots, and looks them up itself. A plan without
// snapshots starts from an empty object, so `androidStyle` still has a value to put under the key.
AnyJSON snapshotsJson(const PlanInput& plan, const AnyJSON::Object& record) {
    Json snapshots = Json::object();
    if (plan.equipmentSnapshots) {
        for (const auto& [name, snapshot] : *plan.equipmentSnapshots) {
            snapshots[name] = toJson(snapshot);
        }
    }
    AnyJSON current = syncOf(snapshots);
    const AnyJSON* kept = member(record, "equipmentSnapshots");
    const auto* keptObject = kept != nullptr ? kept->asObject() : nullptr;
    if (auto* object = current.asObject(); object != nullptr && keptObject != nullptr) {
        for (auto& [name, snapshot] : *object) {
            // Snapshots are matched by their name in the object; one that the kept record does not
            // have stays as written, without added nulls.
            if (const auto* keptSnapshot = member(*keptObject, name)) {
                snapshot = PlanRecordMerge::withNulls(std::move(snapshot),
                                                      keysOf(keptSnapshot, snapshotKeptNullKeys));
            }
        }
    }
    return PlanRecordMerge::merge(current, kept);
}

// The cave plan this system makes of a kept one, or nothing when it cannot read or write it.
std::optional<AnyJSON> knownVizu(const AnyJSON& kept) {
    // Reading the kept value into a `VizuPlan` and writing it again leaves what this system
    // understands of it. Either kind of failure ends in no value, and `vizuJson` then leaves out
    // the `dropDetached` step instead of failing the write.
    try {
        const VizuPlan plan = fromJson(toJson(kept), std::type_identity<VizuPlan>{});
        return syncOf(toJson(plan));
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

// Merges the cave plan onto the kept one, then overrides the parts that belong to an atlas route.
// `current` is what the plan says now, `known` what the kept value said in the same terms;
// `dropDetached` gets both beside the merged result.
AnyJSON vizuJson(const VizuPlan& vizu, const AnyJSON* kept) {
    const AnyJSON current = syncOf(toJson(vizu));
    AnyJSON merged = PlanRecordMerge::merge(current, kept);
    if (kept != nullptr) {
        if (const auto known = knownVizu(*kept)) {
            merged = PlanRecordMerge::dropDetached(merged, *known, current);
        }
    }
    auto* object = merged.asObject();
    if (object == nullptr) {
        return merged;
    }
    const auto* keptObject = kept != nullptr ? kept->asObject() : nullptr;
    const auto keptHas = [keptObject](std::string_view key) {
        return keptObject != nullptr && keptObject->contains(key);
    };
    // Reads from `current`, not from `merged`: the values set below must be free of anything the
    // merge brought over from the kept plan.
    const auto currentOr = [&current](std::string_view key, AnyJSON fallback) {
        const auto* value = current.find(key);
        return value != nullptr ? *value : std::move(fallback);
    };
    // Points compiled from an atlas route are the route's alone: kept per-point keys of an
    // older compilation must not survive.
    if (vizu.atlasRoute || keptHas("atlasRoute")) {
        object->insert_or_assign("points", currentOr("points", AnyJSON::Array{}));
        if (vizu.nav) {
            // With a route in play, `nav` follows the plan alone. A kept `nav` that the plan no
            // longer has becomes null, and a key that was in neither is not added.
            object->insert_or_assign("nav", currentOr("nav", nullptr));
        } else if (keptHas("nav")) {
            object->insert_or_assign("nav", nullptr);
        }
    }
    if (vizu.atlasRoute) {
        object->insert_or_assign("atlasRoute", currentOr("atlasRoute", nullptr));
    } else if (keptHas("atlasRoute")) {
        // A removed route is written as null, not left out, because the merged object may still
        // carry the kept one. A plan that never had a route gains no key.
        object->insert_or_assign("atlasRoute", nullptr);
    }
    return merged;
}

AnyJSON textList(const std::vector<std::string>& texts) {
    AnyJSON::Array list;
    list.reserve(texts.size());
    for (const auto& text : texts) {
        list.emplace_back(text);
    }
    return AnyJSON(std::move(list));
}

// Builds the record in layers: foreign keys are copied from the kept record, then each key of
// `planKeys` is set from the plan, merged onto its kept value or replacing it. A key added to the
// writer must also be added to `planKeys`, or its old value is first carried over as foreign.
Json androidStyle(const PlanInput& plan, const AnyJSON::Object& record, DateCoding dates) {
    using PlanRecordMerge::merge;
    const auto kept = [&record](std::string_view key) { return member(record, key); };

    AnyJSON::Object out;
    for (const auto& [key, value] : record) {
        // A known key is not copied here, so its old value can return only through `merge` or as a
        // null. With a kept "siteId" and a plan without one, the text is dropped here and null is
        // written further down.
        if (std::find(planKeys.begin(), planKeys.end(), key) == planKeys.end()) {
            out.emplace_hint(out.end(), key, value);
        }
    }
    const auto put = [&out](std::string_view key, AnyJSON value) {
        out.insert_or_assign(std::string(key), std::move(value));
    };
    // Clears an optional part in the record's own manner: null where the key was there, whatever
    // it held, and no key where it was not.
    const auto nullIfKept = [&](std::string_view key) {
        if (record.contains(key)) {
            put(key, nullptr);
        }
    };

    // The id is lower-cased in this style, while `ownStyle` writes `text()` as it is.
    put("id", merge(AnyJSON(plan.id.lowercaseText()), kept("id")));
    put("name", merge(AnyJSON(plan.name), kept("name")));
    put("env", merge(syncOf(toJson(plan.env)), kept("env")));
    AnyJSON::Array cylinders;
    cylinders.reserve(plan.cylinders.size());
    for (const auto& cylinder : plan.cylinders) {
        cylinders.push_back(PlanRecordMerge::withNulls(syncOf(toJson(cylinder)), cylinderNullKeys));
    }
    put("cylinders", merge(AnyJSON(std::move(cylinders)), kept("cylinders")));
    put("levels", levelsJson(plan, kept("levels")));
    put("settings", settingsJson(plan, kept("settings")));
    // This key is written in either case, with null for no previous dive, unlike the optional
    // parts below that go through `nullIfKept`.
    put("previous",
        plan.previous ? merge(syncOf(toJson(*plan.previous)), kept("previous")) : AnyJSON(nullptr));
    put("equipmentSnapshots", snapshotsJson(plan, record));
    if (plan.siteId) {
        put("siteId", *plan.siteId);
    } else {
        nullIfKept("siteId");
    }
    if (plan.vizu) {
        put("vizu", vizuJson(*plan.vizu, kept("vizu")));
    } else {
        nullIfKept("vizu");
    }
    if (plan.certAck) {
        // `certAck`, `rebreather` and `equipmentChoice` replace the kept value whole. Entries or
        // inner keys that only the kept record had are gone after this, which keeps a withdrawn
        // entry from coming back.
        put("certAck", textList(*plan.certAck));
    } else {
        nullIfKept("certAck");
    }
    if (plan.rebreather) {
        put("rebreather", syncOf(toJson(*plan.rebreather)));
    } else {
        nullIfKept("rebreather");
    }
    if (plan.equipmentChoice) {
        put("equipmentChoice", *plan.equipmentChoice);
    } else {
        nullIfKept("equipmentChoice");
    }

    Json planJson = Json::object();
    for (const auto& [key, value] : out) {
        planJson[key] = toJson(value);
    }
    // Written straight into the finished object, since the form of the date depends on `dates`. As
    // `savedAt` is among `planKeys`, the kept date was not carried over.
    planJson["savedAt"] = encodeDate(plan.savedAt, dates);
    return planJson;
}

/// The own style's record; without "vizu" when `withVizu` is false.
Json ownStyle(const PlanInput& plan, DateCoding dates, bool withVizu = true) {
    Json planJson = Json::object();
    planJson["id"] = plan.id.text();
    planJson["name"] = plan.name;
    planJson["env"] = toJson(plan.env);
    Json cylinders = Json::array();
    for (const auto& cylinder : plan.cylinders) {
        cylinders.push_back(toJson(cylinder));
    }
    planJson["cylinders"] = std::move(cylinders);
    Json levels = Json::array();
    for (const auto& level : plan.levels) {
        levels.push_back(toJson(level));
    }
    planJson["levels"] = std::move(levels);
    planJson["settings"] = toJson(plan.settings);
    // From here on a missing optional part leaves its key out; this style writes no nulls for
    // them.
    if (plan.previous) {
        planJson["previous"] = toJson(*plan.previous);
    }
    if (plan.equipmentSnapshots) {
        Json snapshots = Json::object();
        for (const auto& [name, snapshot] : *plan.equipmentSnapshots) {
            snapshots[name] = toJson(snapshot);
        }
        planJson["equipmentSnapshots"] = std::move(snapshots);
    }
    if (plan.siteId) {
        planJson["siteId"] = *plan.siteId;
    }
    if (plan.vizu && withVizu) {
        // `planRecordText` asks for the record without this part and adds the text of it at the
        // end itself.
        planJson["vizu"] = Json(toJson(*plan.vizu));
    }
    if (plan.certAck) {
        planJson["certAck"] = *plan.certAck;
    }
    if (plan.rebreather) {
        planJson["rebreather"] = toJson(*plan.rebreather);
    }
    if (plan.equipmentChoice) {
        planJson["equipmentChoice"] = *plan.equipmentChoice;
    }
    planJson["savedAt"] = encodeDate(plan.savedAt, dates);
    return planJson;
}

// The plan carries its own style: a kept record that is an object selects the Android form,
// anything else the own form. `planRecordText` makes the same test and the two must agree, or text
// and JSON of one plan would differ in style.
Json writeRecord(const PlanInput& plan, DateCoding dates) {
    if (plan.androidRecord) {
        if (const auto* record = plan.androidRecord->asObject()) {
            return androidStyle(plan, *record, dates);
        }
    }
    return ownStyle(plan, dates);
}

// Runs `read` under the path of this record and `key` and returns its result, so that an error
// raised deep in a part can be traced to the key it came from.
template <class F> auto at(std::string_view key, F&& read) -> decltype(read()) {
    return detail::withPath(planInputRecord, key, std::nullopt, std::forward<F>(read));
}

template <class T, class F>
std::vector<T> listAt(const detail::RecordReader& r, std::string_view key, const Json& value,
                      F readElement) {
    return detail::listOf<T>(r, key, value, readElement);
}

// Four times what the planner accepts: a record beyond that can never be calculated, and its
// rows would stall every screen that lists them.
constexpr std::size_t maxRecordCylinders = 128;
constexpr std::size_t maxRecordLevels = 256;

// Counts before a single element is converted, so an oversized list costs no decoding: 128
// cylinders pass, 129 are refused. A value that is not an array is returned as it is and left to
// `listOf`.
const Json& boundedList(const detail::RecordReader& r, std::string_view key, std::size_t most) {
    const Json& value = r.required(key);
    if (value.is_array() && value.size() > most) {
        r.fail(key, "too many entries");
    }
    return value;
}

// The style test of `PlanRecordStyle::isAndroidRecord` on the parsed record: a plan of the own
// style is never converted whole only to be dropped.
bool androidStyled(const Json& record) {
    // Must accept whatever `isAndroidRecord` accepts, because a record turned away here is not
    // asked about again and loses its kept form. A model with "type" alone passes; one that also
    // has "vpmB" or "buhlmannGF" does not.
    const auto settings = record.find("settings");
    if (settings == record.end() || !settings->is_object() || settings->empty()) {
        return false;
    }
    const auto model = settings->find("model");
    return model != settings->end() && model->is_object() && model->contains("type") &&
           !model->contains("vpmB") && !model->contains("buhlmannGF");
}

// Reads the required parts first, as the constructor needs them all, and sets the optional ones on
// the finished plan. The first part that cannot be read ends the reading, with the rebreather as
// the exception.
PlanInput readRecord(const Json& planJson, DateCoding dates) {
    const detail::RecordReader r(planJson, planInputRecord);
    const Uuid id = at("id", [&] { return Uuid::fromJson(r.required("id")); });
    std::string name = r.requiredText("name");
    DiveEnvironment env = at("env", [&] { return diveEnvironmentFromJson(r.required("env")); });
    auto cylinders = listAt<Cylinder>(
        r, "cylinders", boundedList(r, "cylinders", maxRecordCylinders), cylinderFromJson);
    auto levels = listAt<DiveLevel>(r, "levels", boundedList(r, "levels", maxRecordLevels),
                                    diveLevelFromJson);
    PlanSettings settings =
        at("settings", [&] { return planSettingsFromJson(r.required("settings")); });
    std::optional<PreviousDive> previous;
    if (const Json* v = r.present("previous")) {
        previous = at("previous", [&] { return previousDiveFromJson(*v); });
    }
    const Date savedAt = at("savedAt", [&] { return decodeDate(r.required("savedAt"), dates); });

    PlanInput plan(id, std::move(name), std::move(env), std::move(cylinders), std::move(levels),
                   std::move(settings), std::move(previous), savedAt);
    if (const Json* v = r.present("equipmentSnapshots")) {
        if (!v->is_object()) {
            r.fail("equipmentSnapshots", "not an object");
        }
        PlanInput::EquipmentSnapshots snapshots;
        for (const auto& item : v->items()) {
            const Json& snapshot = item.value();
            // The path names "equipmentSnapshots" as a whole; the name of the single snapshot is
            // not part of it.
            snapshots.emplace(item.key(), at("equipmentSnapshots", [&snapshot] {
                                  return equipmentSnapshotFromJson(snapshot);
                              }));
        }
        plan.equipmentSnapshots = std::move(snapshots);
    }
    plan.siteId = r.optionalText("siteId");
    if (const Json* v = r.present("vizu")) {
        plan.vizu = at("vizu", [&] { return fromJson(*v, std::type_identity<VizuPlan>{}); });
    }
    if (const Json* v = r.present("certAck")) {
        plan.certAck = listAt<std::string>(r, "certAck", *v, [&](const Json& element) {
            if (!element.is_string()) {
                // One entry that is not a text refuses the whole plan, where an unreadable
                // rebreather is merely left out.
                throw DecodingError("not a text");
            }
            return element.get<std::string>();
        });
    }
    if (const Json* v = r.present("rebreather")) {
        try {
            plan.rebreather = rebreatherFromJson(*v);
        } catch (const DecodingError&) {
            // An unreadable rebreather costs the rebreather only, never the plan.
        }
    }
    plan.equipmentChoice = r.optionalText("equipmentChoice");

    // Leaves `androidRecord` unset, which is what makes `writeRecord` choose the own style for
    // this plan later.
    if (!androidStyled(planJson)) {
        return plan;
    }
    try {
        // Keeps the whole record, including keys this reader does not know, since `androidStyle`
        // needs them to pass foreign keys through and to see which keys were there.
        AnyJSON whole = AnyJSON::fromJson(planJson);
        if (PlanRecordStyle::isAndroidRecord(whole)) {
            plan.androidRecord = std::move(whole);
        }
    } catch (const DecodingError&) {
        // Not representable as a kept record: the plan is written in the own style.
    }
    return plan;
}

} // namespace

namespace detail {

// `seal` may be empty and may return nothing; in both cases the plan is written as it stands. A
// sealed copy lives only for this call and the caller's plan is not changed.
nlohmann::json planRecordJson(const PlanInput& plan, DateCoding dates, const PlanSealing& seal) {
    if (seal) {
        if (const auto sealed = seal(plan)) {
            return writeRecord(*sealed, dates);
        }
    }
    return writeRecord(plan, dates);
}

std::optional<RecordText> planRecordText(const PlanInput& plan, DateCoding dates,
                                         const PlanSealing& seal, PartTexts& parts) {
    // The sealed copy is held in a local because `written` may refer to it until the end of the
    // function.
    const std::optional<PlanInput> sealed = seal ? seal(plan) : std::nullopt;
    const PlanInput& written = sealed ? *sealed : plan;
    if (written.androidRecord && written.androidRecord->asObject() != nullptr) {
        // An Android record has to be merged key by key, so no text is pieced together for it. An
        // empty result tells the caller to take another way, such as `planRecordJson`.
        return std::nullopt;
    }
    // The cave plan is most of a cave dive's record and rarely changes: its text is made once
    // per value and placed last, where its key sorts among the record's own.
    static_assert(std::all_of(planKeys.begin(), planKeys.end(),
                              [](std::string_view key) { return key <= "vizu"; }));
    const Json record = ownStyle(written, dates, false);
    // The id is taken from the record while it is still JSON; the cave plan added below touches
    // only the text.
    RecordText result{compactText(record), recordID(record)};
    if (written.vizu) {
        // `parts` supplies the text and calls the lambda to make it when it has none for this
        // value, so an unchanged cave plan need not be written out again.
        const std::string& vizu = parts.text<VizuPlan>(
            written.vizu, [](const VizuPlan& value) { return compactText(Json(toJson(value))); });
        std::string& text = result.text;
        // Removes the closing brace so the cave plan can follow: `{"id":"a"}` becomes
        // `{"id":"a","vizu":…}`. The leading comma is right because `ownStyle` writes several keys
        // in every case, so the object is not empty.
        text.pop_back();
        // The 9 is the eight characters of `,"vizu":` and the closing brace, so the appends below
        // need no further allocation.
        text.reserve(text.size() + vizu.size() + 9);
        text += R"(,"vizu":)";
        text += vizu;
        text += '}';
    }
    return result;
}

} // namespace detail

// Plans written through here are sealed by `VizuAtlasRoutes::sealed` first; a caller who needs
// another sealing uses `planRecordJson`.
nlohmann::json toJson(const PlanInput& plan, DateCoding dates) {
    return detail::planRecordJson(plan, dates, VizuAtlasRoutes::sealed);
}

PlanInput planInputFromJson(const nlohmann::json& planJson, DateCoding dates) {
    try {
        // Errors of the JSON library become `DecodingError`, so callers have one kind to handle. A
        // `DecodingError` from `readRecord` passes through unchanged, with the path it already
        // has.
        return readRecord(planJson, dates);
    } catch (const nlohmann::json::exception& e) {
        throw DecodingError(std::string(planInputRecord) + ": " + e.what());
    }
}

PlanInput planInputFromText(std::string_view text, DateCoding dates, std::size_t maxBytes) {
    // The depth and size limits apply while parsing, before any part of the plan is built.
    // `parseJson` runs outside the `try` of `planInputFromJson`, so its errors are not reworded
    // there.
    return planInputFromJson(parseJson(text, {planRecordMaxDepth, maxBytes}), dates);
}

namespace PlanRecordStyle {

// The deciding test for the style, made on the converted value; `androidStyled` is its twin on
// parsed JSON and the two have to change together. Missing, non-object or empty settings mean the
// own style.
bool isAndroidRecord(const AnyJSON& value) {
    const auto* settings = value.find("settings");
    if (settings == nullptr || settings->asObject() == nullptr || settings->asObject()->empty()) {
        return false;
    }
    const auto* model = settings->find("model");
    if (model == nullptr || model->asObject() == nullptr) {
        return false;
    }
    return model->find("type") != nullptr && model->find("vpmB") == nullptr &&
           model->find("buhlmannGF") == nullptr;
}

PlanInput asNewRecord(PlanInput plan) {
    // Without the kept record the plan is written in the own style and loses the foreign keys it
    // carried. The plan is taken by value, so a caller who passes a copy keeps the original
    // record.
    plan.androidRecord.reset();
    return plan;
}

AnyJSON syncJson(const PlanInput& plan) {
    // Goes through `toJson`, so the result is sealed and follows the plan's own style, with dates
    // in the sync form.
    return SyncCoding::json(toJson(plan, DateCoding::sync));
}

} // namespace PlanRecordStyle

} // namespace ostrakel
