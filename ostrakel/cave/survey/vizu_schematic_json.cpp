// The strict stored form of the schematic records: every key written and required.
#include "ostrakel/cave/survey/vizu_schematic.hpp"

#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

namespace {

using detail::Json;
using detail::OrderedJson;
using detail::RecordReader;
using detail::RecordWriter;

void writeVertices(RecordWriter& w, std::string_view key,
                   const std::vector<std::vector<double>>& vertices) {
    OrderedJson list = OrderedJson::array();
    for (const auto& vertex : vertices) {
        OrderedJson numbers = OrderedJson::array();
        for (const double v : vertex) {
            if (!std::isfinite(v)) {
                throw EncodingError("VizuSchematic." + std::string(key) + ": not a finite number");
            }
            numbers.push_back(v);
        }
        list.push_back(std::move(numbers));
    }
    w.value(key, std::move(list));
}

std::vector<std::vector<double>> readVertices(const RecordReader& r, std::string_view key) {
    return detail::listOf<std::vector<double>>(r, key, r.required(key), [&](const Json& vertex) {
        if (!vertex.is_array()) {
            r.fail(key, "a vertex is not a list");
        }
        std::vector<double> numbers;
        for (const auto& v : vertex) {
            if (!v.is_number()) {
                r.fail(key, "a vertex holds something other than a number");
            }
            numbers.push_back(v.get<double>());
        }
        return numbers;
    });
}

std::vector<std::string> readTexts(const RecordReader& r, std::string_view key) {
    return detail::listOf<std::string>(r, key, r.required(key), [&](const Json& e) {
        if (!e.is_string()) {
            r.fail(key, "not a text");
        }
        return e.get<std::string>();
    });
}

} // namespace

nlohmann::ordered_json toJson(const VizuSchematic::Source& s) {
    RecordWriter w("VizuSchematic.Source");
    w.text("file", s.file);
    w.text("sha256", s.sha256);
    w.text("map", s.map);
    w.text("mapSha256", s.mapSha256);
    w.text("attribution", s.attribution);
    w.text("date", s.date);
    w.text("rights", s.rights);
    return std::move(w).take();
}

VizuSchematic::Source fromJson(const nlohmann::json& json,
                               std::type_identity<VizuSchematic::Source>) {
    const RecordReader r(json, "VizuSchematic.Source");
    return {.file = r.requiredText("file"),
            .sha256 = r.requiredText("sha256"),
            .map = r.requiredText("map"),
            .mapSha256 = r.requiredText("mapSha256"),
            .attribution = r.requiredText("attribution"),
            .date = r.requiredText("date"),
            .rights = r.requiredText("rights")};
}

nlohmann::ordered_json toJson(const VizuSchematic::Node& n) {
    RecordWriter w("VizuSchematic.Node");
    w.text("id", n.id);
    w.text("label", n.label);
    w.number("x", n.x);
    w.number("y", n.y);
    w.text("kind", n.kind);
    w.text("confidence", n.confidence);
    w.text("waypoint", n.waypoint);
    return std::move(w).take();
}

VizuSchematic::Node fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Node>) {
    const RecordReader r(json, "VizuSchematic.Node");
    return {.id = r.requiredText("id"),
            .label = r.requiredText("label"),
            .x = r.requiredNumber("x"),
            .y = r.requiredNumber("y"),
            .kind = r.requiredText("kind"),
            .confidence = r.requiredText("confidence"),
            .waypoint = r.optionalText("waypoint")};
}

nlohmann::ordered_json toJson(const VizuSchematic::Edge& e) {
    RecordWriter w("VizuSchematic.Edge");
    w.text("id", e.id);
    w.text("from", e.from);
    w.text("to", e.to);
    w.text("label", e.label);
    w.text("kind", e.kind);
    w.text("confidence", e.confidence);
    w.flag("sourceVisible", e.sourceVisible);
    writeVertices(w, "points", e.points);
    return std::move(w).take();
}

VizuSchematic::Edge fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Edge>) {
    const RecordReader r(json, "VizuSchematic.Edge");
    return {.id = r.requiredText("id"),
            .from = r.requiredText("from"),
            .to = r.requiredText("to"),
            .label = r.optionalText("label"),
            .kind = r.requiredText("kind"),
            .confidence = r.requiredText("confidence"),
            .sourceVisible = r.requiredFlag("sourceVisible"),
            .points = readVertices(r, "points")};
}

nlohmann::ordered_json toJson(const VizuSchematic::Area& a) {
    RecordWriter w("VizuSchematic.Area");
    w.text("id", a.id);
    w.text("label", a.label);
    w.text("kind", a.kind);
    writeVertices(w, "polygon", a.polygon);
    return std::move(w).take();
}

VizuSchematic::Area fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Area>) {
    const RecordReader r(json, "VizuSchematic.Area");
    return {.id = r.requiredText("id"),
            .label = r.requiredText("label"),
            .kind = r.requiredText("kind"),
            .polygon = readVertices(r, "polygon")};
}

nlohmann::ordered_json toJson(const VizuSchematic::RouteSection& s) {
    RecordWriter w("VizuSchematic.RouteSection");
    w.textList("edges", s.edges);
    w.text("to", s.to);
    return std::move(w).take();
}

VizuSchematic::RouteSection fromJson(const nlohmann::json& json,
                                     std::type_identity<VizuSchematic::RouteSection>) {
    const RecordReader r(json, "VizuSchematic.RouteSection");
    return {.edges = readTexts(r, "edges"), .to = r.requiredText("to")};
}

nlohmann::ordered_json toJson(const VizuSchematic::Route& route) {
    RecordWriter w("VizuSchematic.Route");
    w.text("id", route.id);
    w.text("label", route.label);
    w.text("start", route.start);
    w.recordList("sections", route.sections);
    return std::move(w).take();
}

VizuSchematic::Route fromJson(const nlohmann::json& json,
                              std::type_identity<VizuSchematic::Route>) {
    const RecordReader r(json, "VizuSchematic.Route");
    return {.id = r.requiredText("id"),
            .label = r.requiredText("label"),
            .start = r.requiredText("start"),
            .sections = detail::requiredRecordList<VizuSchematic::RouteSection>(r, "sections")};
}

nlohmann::ordered_json toJson(const VizuSchematic& s) {
    RecordWriter w("VizuSchematic");
    w.text("id", s.id);
    w.text("recordId", s.recordId);
    w.text("title", s.title);
    w.record("source", s.source);
    w.recordList("nodes", s.nodes);
    w.recordList("edges", s.edges);
    w.recordList("areas", s.areas);
    w.recordList("routes", s.routes);
    return std::move(w).take();
}

VizuSchematic fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic>) {
    const RecordReader r(json, "VizuSchematic");
    return {.id = r.requiredText("id"),
            .recordId = r.requiredText("recordId"),
            .title = r.requiredText("title"),
            .source = detail::requiredRecord<VizuSchematic::Source>(r, "source"),
            .nodes = detail::requiredRecordList<VizuSchematic::Node>(r, "nodes"),
            .edges = detail::requiredRecordList<VizuSchematic::Edge>(r, "edges"),
            .areas = detail::requiredRecordList<VizuSchematic::Area>(r, "areas"),
            .routes = detail::requiredRecordList<VizuSchematic::Route>(r, "routes")};
}

} // namespace ostrakel
