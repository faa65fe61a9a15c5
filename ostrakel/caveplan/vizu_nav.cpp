// The navigation record: how a planned route runs through a surveyed cave.
#include "ostrakel/caveplan/vizu_nav.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

using detail::RecordReader;
using detail::RecordWriter;

namespace {

/// Feature kinds read as one list: any element that is no known kind empties it.
std::vector<VizuFeatureKind> featureList(const RecordReader& r) {
    const auto* v = r.present("features");
    // A missing key and a value that is no array end alike, in an empty list, so a caller cannot
    // tell them from a run that has no features.
    if (v == nullptr || !v->is_array()) {
        return {};
    }
    std::vector<VizuFeatureKind> kinds;
    kinds.reserve(v->size());
    for (const auto& e : *v) {
        // The type test has to come before get_ref, which throws when the element does not hold a
        // string. A number in the list thus becomes an unknown kind instead of an exception.
        const auto kind = e.is_string()
                              ? fromRawValue<VizuFeatureKind>(e.get_ref<const std::string&>())
                              : std::nullopt;
        // Kinds gathered so far are given up too: a list of two known kinds followed by the number
        // 7 comes back empty, not with two entries.
        if (!kind) {
            return {};
        }
        kinds.push_back(*kind);
    }
    return kinds;
}

} // namespace

// Features are written as their raw texts in stored order, which featureList reads back in the
// same order. A run without features still passes an empty array to the writer.
nlohmann::ordered_json toJson(const VizuNavRun& run) {
    RecordWriter w("VizuNavRun");
    w.text("line", run.line);
    w.rawEnum("kind", run.kind);
    w.text("fromName", run.fromName);
    w.text("toName", run.toName);
    w.number("startM", run.startM);
    w.number("endM", run.endM);
    w.number("fromDepthM", run.fromDepthM);
    w.number("toDepthM", run.toDepthM);
    nlohmann::ordered_json features = nlohmann::ordered_json::array();
    for (auto f : run.features) {
        features.push_back(rawValue(f));
    }
    w.value("features", std::move(features));
    // take is called on the writer as an rvalue, which gives it up, so every field has to be
    // written before this line.
    return std::move(w).take();
}

// C++ cannot overload on the return type alone, so the unused std::type_identity parameter selects
// which record is read.
VizuNavRun fromJson(const nlohmann::json& json, std::type_identity<VizuNavRun>) {
    const RecordReader r(json, "VizuNavRun");
    // Designated initialisers must follow the order in which the struct declares its members, so a
    // new field goes at the same place in both.
    return VizuNavRun{
        .line = r.text("line").value_or(""),
        .kind = r.rawEnum<VizuLegKind>("kind").value_or(VizuLegKind::line),
        .fromName = r.text("fromName").value_or(""),
        .toName = r.text("toName").value_or(""),
        .startM = r.number("startM").value_or(0),
        .endM = r.number("endM").value_or(0),
        .fromDepthM = r.number("fromDepthM").value_or(0),
        .toDepthM = r.number("toDepthM").value_or(0),
        .features = featureList(r),
    };
}

nlohmann::ordered_json toJson(const VizuNavJump& jump) {
    RecordWriter w("VizuNavJump");
    w.rawEnum("kind", jump.kind);
    w.text("atName", jump.atName);
    w.number("atM", jump.atM);
    w.number("depthM", jump.depthM);
    w.text("fromLine", jump.fromLine);
    w.text("toLine", jump.toLine);
    w.rawEnum("side", jump.side);
    w.number("lengthM", jump.lengthM);
    return std::move(w).take();
}

VizuNavJump fromJson(const nlohmann::json& json, std::type_identity<VizuNavJump>) {
    const RecordReader r(json, "VizuNavJump");
    // The kind falls back to jump, but side and lengthM have no fallback. An absent length stays
    // distinct from a length of 0, and an unknown side is not turned into a definite one.
    return VizuNavJump{
        .kind = r.rawEnum<VizuNavJumpKind>("kind").value_or(VizuNavJumpKind::jump),
        .atName = r.text("atName").value_or(""),
        .atM = r.number("atM").value_or(0),
        .depthM = r.number("depthM").value_or(0),
        .fromLine = r.text("fromLine").value_or(""),
        .toLine = r.text("toLine").value_or(""),
        .side = r.rawEnum<VizuSide>("side"),
        .lengthM = r.number("lengthM"),
    };
}

nlohmann::ordered_json toJson(const VizuNavXY& p) {
    RecordWriter w("VizuNavXY");
    w.number("distanceM", p.distanceM);
    w.number("x", p.x);
    w.number("y", p.y);
    w.number("depthM", p.depthM);
    return std::move(w).take();
}

VizuNavXY fromJson(const nlohmann::json& json, std::type_identity<VizuNavXY>) {
    const RecordReader r(json, "VizuNavXY");
    // A position has no sensible default, since a missing x read as 0 would put the point level
    // with the route's first station. Only the depth may be missing. Members are initialised in
    // order, so if several are missing the failure comes from distanceM first.
    return VizuNavXY{
        .distanceM = r.requiredNumber("distanceM"),
        .x = r.requiredNumber("x"),
        .y = r.requiredNumber("y"),
        .depthM = r.number("depthM").value_or(0),
    };
}

nlohmann::ordered_json toJson(const VizuNav& nav) {
    RecordWriter w("VizuNav");
    w.text("profileId", nav.profileId);
    w.text("siteId", nav.siteId);
    w.text("vizuName", nav.vizuName);
    w.text("entranceId", nav.entranceId);
    w.text("targetId", nav.targetId);
    w.textList("via", nav.via);
    w.recordList("runs", nav.runs);
    w.recordList("jumps", nav.jumps);
    w.number("lengthM", nav.lengthM);
    w.recordList("path", nav.path);
    // Both switches are written only when on. Reading takes a missing key as false, so leaving it
    // out loses nothing.
    if (nav.noGuideline) {
        w.flag("noGuideline", true);
    }
    if (nav.primaryReel) {
        w.flag("primaryReel", true);
    }
    w.record("provenance", nav.provenance);
    return std::move(w).take();
}

VizuNav fromJson(const nlohmann::json& json, std::type_identity<VizuNav>) {
    const RecordReader r(json, "VizuNav");
    // The site id alone among the texts keeps its absence, while the others become empty strings.
    // The list readers are the tolerant ones, so damaged runs cost only the runs, but provenance
    // goes through optionalRecord and can fail the whole record.
    return VizuNav{
        .profileId = r.text("profileId").value_or(""),
        .siteId = r.text("siteId"),
        .vizuName = r.text("vizuName").value_or(""),
        .entranceId = r.text("entranceId").value_or(""),
        .targetId = r.text("targetId").value_or(""),
        .via = detail::tolerantTextList(r, "via").value_or(std::vector<std::string>{}),
        .runs =
            detail::tolerantRecordList<VizuNavRun>(r, "runs").value_or(std::vector<VizuNavRun>{}),
        .jumps = detail::tolerantRecordList<VizuNavJump>(r, "jumps")
                     .value_or(std::vector<VizuNavJump>{}),
        .lengthM = r.number("lengthM").value_or(0),
        .path = detail::tolerantRecordList<VizuNavXY>(r, "path").value_or(std::vector<VizuNavXY>{}),
        .noGuideline = r.flag("noGuideline").value_or(false),
        .primaryReel = r.flag("primaryReel").value_or(false),
        .provenance = detail::optionalRecord<VizuProvenance>(r, "provenance"),
    };
}

} // namespace ostrakel
