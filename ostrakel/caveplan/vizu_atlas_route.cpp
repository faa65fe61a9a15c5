// The stored atlas route of a cave plan: source, entry, sections, target and timed actions.
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

using detail::RecordReader;
using detail::RecordWriter;

namespace {

// A key with a fallback: missing gives the fallback; anything present is read strictly, so a
// null or a value of the wrong kind is an error and never silently becomes the fallback.
std::string textOr(const RecordReader& r, std::string_view key, std::string fallback) {
    // The test must count a null as present: that sends it to `requiredText`, which rejects it,
    // and not to the fallback.
    return r.has(key) ? r.requiredText(key) : std::move(fallback);
}

// A missing identifier is drawn anew on each read, so reading the same JSON twice gives records
// that compare unequal. The record has to be written back for the new identifier to last. An empty
// text that is present is kept.
std::string idOr(const RecordReader& r, std::string_view key) {
    return r.has(key) ? r.requiredText(key) : randomUuid(UuidCase::lower);
}

// The fallback does not cover texts outside the enum's table: a "line" of "rope" is an error, not
// `unknown`.
template <class E> E enumOr(const RecordReader& r, std::string_view key, E fallback) {
    return r.has(key) ? r.requiredRawEnum<E>(key) : fallback;
}

// For members that have no absent state, such as the factors of a conflict point: a missing
// "inFactor" becomes 1.0, a null one is an error. Where absence must survive, the readers call
// `optionalNumber` instead.
double numberOr(const RecordReader& r, std::string_view key, double fallback) {
    return r.has(key) ? r.requiredNumber(key) : fallback;
}

/// A conflict point, read strictly and without drawing positions, `sameAs` or depth flag.
struct StrictVizuPoint {
    // The wrapper exists to pick an overload: `fromJson` is chosen by its `type_identity`
    // argument, so the strict reader needs a type other than `VizuPoint`. The caller unwraps the
    // point at once.
    VizuPoint point;
};

// Since "depthM" is required, each point that gets through has a depth, and `depthKnown` can be
// set to true without looking at the JSON. Stored "x", "y" and "sameAs" values are not read at
// all, so a bad value there raises no error.
StrictVizuPoint fromJson(const nlohmann::json& json, std::type_identity<StrictVizuPoint>) {
    const RecordReader r(json, "StrictVizuPoint");
    return StrictVizuPoint{VizuPoint{
        .id = idOr(r, "id"),
        .name = textOr(r, "name", ""),
        .distanceM = r.requiredNumber("distanceM"),
        .depthM = r.requiredNumber("depthM"),
        .kind = enumOr(r, "kind", VizuPointKind::point),
        .inFactor = numberOr(r, "inFactor", 1.0),
        .outFactor = numberOr(r, "outFactor", 1.0),
        .note = textOr(r, "note", ""),
        .speedMpm = r.optionalNumber("speedMpm"),
        .dpv = r.optionalFlag("dpv"),
        .x = std::nullopt,
        .y = std::nullopt,
        .sameAs = std::nullopt,
        .depthKnown = true,
    }};
}

} // namespace

nlohmann::ordered_json toJson(const VizuAtlasRef& s) {
    RecordWriter w("VizuAtlasRef");
    w.text("recordId", s.recordId);
    w.text("placeName", s.placeName);
    w.text("atlasVersion", s.atlasVersion);
    w.text("catalogVersion", s.catalogVersion);
    w.text("planId", s.planId);
    w.text("planTitle", s.planTitle);
    w.text("planBy", s.planBy);
    w.text("planCheckedDate", s.planCheckedDate);
    w.text("planRightsKey", s.planRightsKey);
    w.record("pin", s.pin);
    return std::move(w).take();
}

// Only "recordId" is required. Missing plan texts become empty, but a missing "planId" stays
// absent. The pin alone is read tolerantly, so that a damaged pin costs the route its pin and not
// the whole read.
VizuAtlasRef fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasRef>) {
    const RecordReader r(json, "VizuAtlasRef");
    return VizuAtlasRef{
        .recordId = r.requiredText("recordId"),
        .placeName = textOr(r, "placeName", ""),
        .atlasVersion = textOr(r, "atlasVersion", ""),
        .catalogVersion = textOr(r, "catalogVersion", ""),
        .planId = r.optionalText("planId"),
        .planTitle = textOr(r, "planTitle", ""),
        .planBy = textOr(r, "planBy", ""),
        .planCheckedDate = r.optionalText("planCheckedDate"),
        .planRightsKey = r.optionalText("planRightsKey"),
        .pin = detail::tolerantRecord<AtlasPin>(r, "pin"),
    };
}

nlohmann::ordered_json toJson(const VizuAtlasSection& s) {
    RecordWriter w("VizuAtlasSection");
    w.text("id", s.id);
    w.text("toLabel", s.toLabel);
    // Enums are stored by the texts of their `RawEnum` tables. Changing a text there makes routes
    // already stored with the old one fail to read.
    w.rawEnum("toLabelOrigin", s.toLabelOrigin);
    w.number("lengthM", s.lengthM);
    w.rawEnum("lengthOrigin", s.lengthOrigin);
    w.number("depthM", s.depthM);
    w.rawEnum("depthOrigin", s.depthOrigin);
    w.rawEnum("kind", s.kind);
    w.flag("junction", s.junction);
    w.text("branch", s.branch);
    w.number("speedMpm", s.speedMpm);
    w.number("inFactor", s.inFactor);
    w.number("outFactor", s.outFactor);
    w.rawEnum("current", s.current);
    w.rawEnum("line", s.line);
    w.text("note", s.note);
    return std::move(w).take();
}

// Each origin is read apart from its value, and the two are not checked against each other:
// {"lengthM": 30} alone gives 30 m of origin `unknown`. Missing factors stay absent, unlike those
// of conflict points, so a section that states 1 can be told from one that states nothing.
VizuAtlasSection fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasSection>) {
    const RecordReader r(json, "VizuAtlasSection");
    return VizuAtlasSection{
        .id = idOr(r, "id"),
        .toLabel = textOr(r, "toLabel", ""),
        .toLabelOrigin = enumOr(r, "toLabelOrigin", VizuValueOrigin::user),
        .lengthM = r.optionalNumber("lengthM"),
        .lengthOrigin = enumOr(r, "lengthOrigin", VizuValueOrigin::unknown),
        .depthM = r.optionalNumber("depthM"),
        .depthOrigin = enumOr(r, "depthOrigin", VizuValueOrigin::unknown),
        .kind = enumOr(r, "kind", VizuPointKind::point),
        .junction = r.has("junction") ? r.requiredFlag("junction") : false,
        .branch = textOr(r, "branch", ""),
        .speedMpm = r.optionalNumber("speedMpm"),
        .inFactor = r.optionalNumber("inFactor"),
        .outFactor = r.optionalNumber("outFactor"),
        .current = enumOr(r, "current", VizuAtlasCurrent::unknown),
        .line = enumOr(r, "line", VizuAtlasLine::unknown),
        .note = textOr(r, "note", ""),
    };
}

nlohmann::ordered_json toJson(const VizuAtlasAction& a) {
    RecordWriter w("VizuAtlasAction");
    w.text("id", a.id);
    w.text("type", a.type);
    w.integer("section", a.section);
    w.text("leg", a.leg);
    w.number("distanceM", a.distanceM);
    w.number("minutes", a.minutes);
    w.integer("count", a.count);
    w.text("label", a.label);
    return std::move(w).take();
}

// Stricter than the section reader: a missing "id" is an error and draws no new one, and the
// member defaults "other", -1 and "in" do not apply. Type and leg are plain texts, so unknown
// words pass. The section index cannot be checked here, as the route's sections are out of reach;
// test it before indexing.
VizuAtlasAction fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasAction>) {
    const RecordReader r(json, "VizuAtlasAction");
    return VizuAtlasAction{
        .id = r.requiredText("id"),
        .type = r.requiredText("type"),
        .section = r.requiredInteger("section"),
        .leg = r.requiredText("leg"),
        .distanceM = r.optionalNumber("distanceM"),
        .minutes = r.optionalNumber("minutes"),
        .count = r.optionalInteger("count"),
        .label = r.requiredText("label"),
    };
}

nlohmann::ordered_json toJson(const VizuAtlasRoute& route) {
    RecordWriter w("VizuAtlasRoute");
    w.integer("version", route.version);
    w.text("id", route.id);
    w.record("source", route.source);
    w.text("entryId", route.entryId);
    w.text("entryLabel", route.entryLabel);
    w.rawEnum("entryLabelOrigin", route.entryLabelOrigin);
    w.number("entryDepthM", route.entryDepthM);
    w.rawEnum("entryDepthOrigin", route.entryDepthOrigin);
    w.recordList("sections", route.sections);
    w.number("targetM", route.targetM);
    w.recordList("conflictPoints", route.conflictPoints);
    w.record("schematic", route.schematic);
    // An empty action list is not written, and the signature goes with it.
    if (route.actions && !route.actions->empty()) {
        // A route holding an empty list and a signature therefore reads back with neither, and
        // compares unequal to the one written.
        w.recordList("actions", *route.actions);
        w.text("actionsFor", route.actionsFor);
    }
    w.text("createdAt", route.createdAt);
    w.text("updatedAt", route.updatedAt);
    return std::move(w).take();
}

// The smallest readable route is a "source" with its "recordId": it gives version 1, new route and
// entry identifiers, no sections and no target.
VizuAtlasRoute fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasRoute>) {
    const RecordReader r(json, "VizuAtlasRoute");
    // Read in the order of the stored form so that the first error reported is the first key.
    auto version = r.has("version") ? r.requiredInteger("version") : 1;
    auto id = idOr(r, "id");
    auto source = detail::requiredRecord<VizuAtlasRef>(r, "source");
    auto entryId = idOr(r, "entryId");
    auto entryLabel = textOr(r, "entryLabel", "");
    auto entryLabelOrigin = enumOr(r, "entryLabelOrigin", VizuValueOrigin::user);
    auto entryDepthM = r.optionalNumber("entryDepthM");
    auto entryDepthOrigin = enumOr(r, "entryDepthOrigin", VizuValueOrigin::unknown);
    auto sections = r.has("sections") ? detail::requiredRecordList<VizuAtlasSection>(r, "sections")
                                      : std::vector<VizuAtlasSection>{};
    auto targetM = r.optionalNumber("targetM");
    std::optional<std::vector<VizuPoint>> conflictPoints;
    // An empty JSON list must still set the optional, because its presence alone marks the route
    // as in conflict. Turning an empty list into an absent one would lose that mark.
    if (const auto* points = r.present("conflictPoints")) {
        conflictPoints = detail::listOf<VizuPoint>(r, "conflictPoints", *points, [](const auto& e) {
            return fromJson(e, std::type_identity<StrictVizuPoint>{}).point;
        });
    }
    auto schematic = detail::optionalRecord<VizuSchematicRef>(r, "schematic");
    auto actions = detail::optionalRecordList<VizuAtlasAction>(r, "actions");
    // Read independently of "actions", so a signature stored alone is kept in memory, though the
    // writer drops it the next time.
    auto actionsFor = r.optionalText("actionsFor");
    auto createdAt = r.optionalText("createdAt");
    auto updatedAt = r.optionalText("updatedAt");
    // Designated initializers must follow the declaration order, which puts `createdAt` and
    // `updatedAt` before `actions`, while the stored form has them after. Reading inside the
    // braces would thus report a bad "createdAt" ahead of a bad "actions"; the locals keep the two
    // orders apart.
    return VizuAtlasRoute{
        .version = version,
        .id = std::move(id),
        .source = std::move(source),
        .entryId = std::move(entryId),
        .entryLabel = std::move(entryLabel),
        .entryLabelOrigin = entryLabelOrigin,
        .entryDepthM = entryDepthM,
        .entryDepthOrigin = entryDepthOrigin,
        .sections = std::move(sections),
        .targetM = targetM,
        .conflictPoints = std::move(conflictPoints),
        .schematic = std::move(schematic),
        .createdAt = std::move(createdAt),
        .updatedAt = std::move(updatedAt),
        .actions = std::move(actions),
        .actionsFor = std::move(actionsFor),
    };
}

} // namespace ostrakel
