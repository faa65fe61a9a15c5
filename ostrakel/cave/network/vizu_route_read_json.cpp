// JSON form of map readings and fixes, strict on kinds, lenient on missing members.
#include "ostrakel/cave/network/vizu_route_read.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace ostrakel::VizuRouteRead {

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// The message reads record, dot, key, colon, reason, for example "Node.x: not a number", so the
// failing member can be found in the text.
[[noreturn]] void failAt(std::string_view record, std::string_view key, std::string_view why) {
    throw DecodingError(std::string(record) + "." + std::string(key) + ": " + std::string(why));
}

// Must run before any member lookup: the library's find yields nothing on a value that is not an
// object, so without this test a list given as a reading would pass as one with every member
// missing and take all the defaults.
const Json& object(const Json& json, std::string_view record) {
    if (!json.is_object()) {
        throw DecodingError(std::string(record) + ": not an object");
    }
    return json;
}

// Null means the key is missing; a key present with a JSON null gives a pointer to that null
// value. The callers rely on the difference. The pointer refers into `obj` and lasts only as long
// as it does.
const Json* member(const Json& obj, std::string_view key) {
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const Json& required(const Json& obj, std::string_view record, std::string_view key) {
    const Json* v = member(obj, key);
    if (v == nullptr) {
        failAt(record, key, "missing");
    }
    return *v;
}

// Integers and fractions both pass and come out as double. Truth values, texts and null fail.
double asNumber(const Json& v, std::string_view record, std::string_view key) {
    if (!v.is_number()) {
        failAt(record, key, "not a number");
    }
    return v.get<double>();
}

std::string asText(const Json& v, std::string_view record, std::string_view key) {
    if (!v.is_string()) {
        failAt(record, key, "not a text");
    }
    return v.get<std::string>();
}

// The fallback stands in for a missing key only. A "conf" of null still reaches asNumber and
// fails.
double numberOr(const Json& obj, std::string_view record, std::string_view key, double fallback) {
    const Json* v = member(obj, key);
    return v == nullptr ? fallback : asNumber(*v, record, key);
}

std::string textOr(const Json& obj, std::string_view record, std::string_view key,
                   std::string fallback) {
    const Json* v = member(obj, key);
    return v == nullptr ? fallback : asText(*v, record, key);
}

/// Missing and null both read as absent.
std::optional<double> optionalNumber(const Json& obj, std::string_view record,
                                     std::string_view key) {
    const Json* v = member(obj, key);
    if (v == nullptr || v->is_null()) {
        return std::nullopt;
    }
    return asNumber(*v, record, key);
}

// A missing list is an empty one, while null or any other kind fails. The type_identity tag picks
// the fromJson overload for the element type; texts have none and are read directly. One bad
// element fails the whole list.
template <class T>
std::vector<T> listOr(const Json& obj, std::string_view record, std::string_view key) {
    const Json* v = member(obj, key);
    std::vector<T> out;
    if (v == nullptr) {
        return out;
    }
    if (!v->is_array()) {
        failAt(record, key, "not a list");
    }
    out.reserve(v->size());
    for (const auto& element : *v) {
        if constexpr (std::is_same_v<T, std::string>) {
            out.push_back(asText(element, record, key));
        } else {
            out.push_back(fromJson(element, std::type_identity<T>{}));
        }
    }
    return out;
}

// JSON has no form for NaN or infinity, and the library would write null in their place, which
// asNumber refuses on the way back. Throwing here keeps such a file from being written.
double finite(double v) {
    if (!std::isfinite(v)) {
        throw EncodingError("a map reading number is not finite");
    }
    return v;
}

template <class T> OJson listJson(const std::vector<T>& list) {
    // Starts as a list rather than the default null, so an empty list is written as [] and listOr
    // can read it again.
    OJson out = OJson::array();
    for (const auto& element : list) {
        out.push_back(toJson(element));
    }
    return out;
}

// Passes a missing key or a value of another kind, leaving fromJson to report it as a
// DecodingError. A list of exactly `cap` elements is still accepted.
void checkCount(const Json& obj, std::string_view key, std::size_t cap) {
    const Json* v = member(obj, key);
    if (v != nullptr && v->is_array() && v->size() > cap) {
        throw InvalidReading("size");
    }
}

} // namespace

// Braced initialisation runs left to right, so the first fault reported follows member order: id,
// x, y, kind, conf. The kind may be any text here.
Node fromJson(const Json& json, std::type_identity<Node>) {
    const Json& o = object(json, "Node");
    return Node{asText(required(o, "Node", "id"), "Node", "id"),
                asNumber(required(o, "Node", "x"), "Node", "x"),
                asNumber(required(o, "Node", "y"), "Node", "y"), textOr(o, "Node", "kind", "bend"),
                numberOr(o, "Node", "conf", 1.0)};
}

// Only the shape is read. Whether `a` and `b` name real nodes, and whether status and style are
// known words, is decided later in Conversion::convertEdge.
Edge fromJson(const Json& json, std::type_identity<Edge>) {
    const Json& o = object(json, "Edge");
    Edge e;
    e.id = asText(required(o, "Edge", "id"), "Edge", "id");
    e.a = asText(required(o, "Edge", "a"), "Edge", "a");
    e.b = asText(required(o, "Edge", "b"), "Edge", "b");
    if (const Json* path = member(o, "path")) {
        if (!path->is_array()) {
            failAt("Edge", "path", "not a list");
        }
        e.path.reserve(path->size());
        for (const auto& point : *path) {
            if (!point.is_array()) {
                failAt("Edge", "path", "a point is not a list");
            }
            // Any count of numbers is taken for a point; the conversion is what insists on exactly
            // two finite ones.
            std::vector<double> numbers;
            numbers.reserve(point.size());
            for (const auto& n : point) {
                numbers.push_back(asNumber(n, "Edge", "path"));
            }
            e.path.push_back(std::move(numbers));
        }
    }
    e.style = textOr(o, "Edge", "style", "solid");
    e.status = textOr(o, "Edge", "status", "laid");
    e.line = textOr(o, "Edge", "line", "");
    e.conf = numberOr(o, "Edge", "conf", 1.0);
    e.onInk = optionalNumber(o, "Edge", "onInk");
    return e;
}

Arrow fromJson(const Json& json, std::type_identity<Arrow>) {
    const Json& o = object(json, "Arrow");
    Arrow a;
    a.x = asNumber(required(o, "Arrow", "x"), "Arrow", "x");
    a.y = asNumber(required(o, "Arrow", "y"), "Arrow", "y");
    // Null counts as no target, but an empty text is kept as a present one.
    if (const Json* toward = member(o, "toward"); toward != nullptr && !toward->is_null()) {
        a.toward = asText(*toward, "Arrow", "toward");
    }
    a.conf = numberOr(o, "Arrow", "conf", 1.0);
    return a;
}

Depth fromJson(const Json& json, std::type_identity<Depth>) {
    const Json& o = object(json, "Depth");
    return Depth{asNumber(required(o, "Depth", "x"), "Depth", "x"),
                 asNumber(required(o, "Depth", "y"), "Depth", "y"),
                 asNumber(required(o, "Depth", "valueM"), "Depth", "valueM"),
                 textOr(o, "Depth", "text", ""), numberOr(o, "Depth", "conf", 1.0)};
}

// Each coordinate may be absent on its own; the conversion places the question only when both are
// there.
Ask fromJson(const Json& json, std::type_identity<Ask>) {
    const Json& o = object(json, "Ask");
    return Ask{optionalNumber(o, "Ask", "x"), optionalNumber(o, "Ask", "y"),
               asText(required(o, "Ask", "text"), "Ask", "text"), numberOr(o, "Ask", "conf", 0.5)};
}

// No member is required, so {} gives an empty reading with lineDrawn true.
Reading fromJson(const Json& json, std::type_identity<Reading>) {
    const Json& o = object(json, "Reading");
    Reading r;
    if (const Json* drawn = member(o, "lineDrawn")) {
        if (!drawn->is_boolean()) {
            failAt("Reading", "lineDrawn", "not a truth value");
        }
        r.lineDrawn = drawn->get<bool>();
    }
    r.nodes = listOr<Node>(o, "Reading", "nodes");
    r.edges = listOr<Edge>(o, "Reading", "edges");
    r.arrows = listOr<Arrow>(o, "Reading", "arrows");
    r.depths = listOr<Depth>(o, "Reading", "depths");
    r.questions = listOr<Ask>(o, "Reading", "questions");
    return r;
}

Fixes fromJson(const Json& json, std::type_identity<Fixes>) {
    const Json& o = object(json, "Fixes");
    Fixes f;
    f.explored = listOr<std::string>(o, "Fixes", "explored");
    f.laid = listOr<std::string>(o, "Fixes", "laid");
    f.separate = listOr<std::string>(o, "Fixes", "separate");
    // Keys are label positions as plain decimals and are not checked here. With {"3": 12.5, "4":
    // null} label 3 gets 12.5 m and label 4 is removed; a null must therefore be stored as an
    // empty optional, not skipped like a missing key. A key such as "03" matches no label.
    if (const Json* depths = member(o, "depths")) {
        if (!depths->is_object()) {
            failAt("Fixes", "depths", "not an object");
        }
        for (const auto& [key, value] : depths->items()) {
            if (value.is_null()) {
                f.depths[key] = std::nullopt;
            } else {
                f.depths[key] = asNumber(value, "Fixes", "depths");
            }
        }
    }
    return f;
}

// The ordered JSON type keeps insertion order, so the order of these assignments is the order in
// the output. The other toJson overloads work the same way.
OJson toJson(const Node& node) {
    OJson o;
    o["id"] = node.id;
    o["x"] = finite(node.x);
    o["y"] = finite(node.y);
    o["kind"] = node.kind;
    o["conf"] = finite(node.conf);
    return o;
}

OJson toJson(const Edge& edge) {
    OJson o;
    o["id"] = edge.id;
    o["a"] = edge.a;
    o["b"] = edge.b;
    OJson path = OJson::array();
    for (const auto& point : edge.path) {
        OJson p = OJson::array();
        for (double v : point) {
            p.push_back(finite(v));
        }
        path.push_back(std::move(p));
    }
    o["path"] = std::move(path);
    o["style"] = edge.style;
    o["status"] = edge.status;
    o["line"] = edge.line;
    o["conf"] = finite(edge.conf);
    // Left out rather than written as null when it was not measured.
    if (edge.onInk) {
        o["onInk"] = finite(*edge.onInk);
    }
    return o;
}

OJson toJson(const Arrow& arrow) {
    OJson o;
    o["x"] = finite(arrow.x);
    o["y"] = finite(arrow.y);
    if (arrow.toward) {
        o["toward"] = *arrow.toward;
    }
    o["conf"] = finite(arrow.conf);
    return o;
}

OJson toJson(const Depth& depth) {
    OJson o;
    o["x"] = finite(depth.x);
    o["y"] = finite(depth.y);
    o["valueM"] = finite(depth.valueM);
    o["text"] = depth.text;
    o["conf"] = finite(depth.conf);
    return o;
}

OJson toJson(const Ask& ask) {
    OJson o;
    if (ask.x) {
        o["x"] = finite(*ask.x);
    }
    if (ask.y) {
        o["y"] = finite(*ask.y);
    }
    o["text"] = ask.text;
    o["conf"] = finite(ask.conf);
    return o;
}

OJson toJson(const Reading& reading) {
    OJson o;
    o["lineDrawn"] = reading.lineDrawn;
    o["nodes"] = listJson(reading.nodes);
    o["edges"] = listJson(reading.edges);
    o["arrows"] = listJson(reading.arrows);
    o["depths"] = listJson(reading.depths);
    o["questions"] = listJson(reading.questions);
    return o;
}

OJson toJson(const Fixes& fixes) {
    OJson o;
    o["explored"] = fixes.explored;
    o["laid"] = fixes.laid;
    o["separate"] = fixes.separate;
    // An object from the start, so that no fixes give {}; fromJson would refuse null here. Keys
    // follow the map's text order, "10" before "2".
    OJson depths = OJson::object();
    for (const auto& [key, value] : fixes.depths) {
        depths[key] = value ? OJson(finite(*value)) : OJson(nullptr);
    }
    o["depths"] = std::move(depths);
    return o;
}

// Limits come in three steps: the byte size before parsing, the list sizes on the parsed JSON,
// then the conversion to records. Counting before converting means an oversized list is refused
// before its records are built.
Reading readReading(std::string_view text) {
    if (text.size() > maxReadingBytes) {
        throw InvalidReading("size");
    }
    const Json json = parseJson(text, JsonLimits{.maxDepth = 16, .maxBytes = maxReadingBytes});
    // A root of another kind skips the counts and is refused by fromJson with a DecodingError.
    if (json.is_object()) {
        checkCount(json, "nodes", MAX_NODES);
        checkCount(json, "edges", MAX_EDGES);
        checkCount(json, "arrows", maxArrows);
        checkCount(json, "depths", maxDepthLabels);
        checkCount(json, "questions", maxAsks);
        // The cap holds for each edge on its own, not for all paths together. Edges or paths of
        // the wrong kind are passed over here and fail in fromJson.
        if (const Json* edges = member(json, "edges"); edges != nullptr && edges->is_array()) {
            for (const auto& edge : *edges) {
                const Json* path = edge.is_object() ? member(edge, "path") : nullptr;
                if (path != nullptr && path->is_array() && path->size() > maxPathPoints) {
                    throw InvalidReading("route path is too complex");
                }
            }
        }
    }
    return fromJson(json, std::type_identity<Reading>{});
}

Fixes readFixes(std::string_view text) {
    if (text.size() > maxReadingBytes) {
        throw InvalidReading("size");
    }
    const Json json = parseJson(text, JsonLimits{.maxDepth = 8, .maxBytes = maxReadingBytes});
    if (json.is_object()) {
        checkCount(json, "explored", maxFixEntries);
        checkCount(json, "laid", maxFixEntries);
        checkCount(json, "separate", maxFixEntries);
        // The depth fixes are an object, which checkCount does not measure since it looks at lists
        // only, so they are counted separately.
        if (const Json* depths = member(json, "depths");
            depths != nullptr && depths->is_object() && depths->size() > maxFixEntries) {
            throw InvalidReading("size");
        }
    }
    return fromJson(json, std::type_identity<Fixes>{});
}

} // namespace ostrakel::VizuRouteRead
