// The simplified drawing of an atlas cave: nodes, passages, areas and named routes.
#include "ostrakel/cave/survey/vizu_schematic.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <unordered_set>

namespace ostrakel {

namespace VizuSchematics {

namespace {

using Json = nlohmann::json;

std::string textOf(const Json& object, const char* key, std::string fallback = {}) {
    const auto at = object.find(key);
    return at != object.end() && at->is_string() ? at->get<std::string>() : fallback;
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
    const auto at = object.find(key);
    if (at != object.end() && at->is_string()) {
        return at->get<std::string>();
    }
    return std::nullopt;
}

double numberOf(const Json& object, const char* key) {
    const auto at = object.find(key);
    return at != object.end() && at->is_number() ? at->get<double>() : 0.0;
}

/// Every element an object read by `read`, or nothing at all.
template <class T, class Read>
std::vector<T> objects(const Json& object, const char* key, Read read) {
    const auto at = object.find(key);
    if (at == object.end() || !at->is_array()) {
        return {};
    }
    std::vector<T> out;
    for (const auto& element : *at) {
        if (!element.is_object()) {
            return {};
        }
        out.push_back(read(element));
    }
    return out;
}

std::vector<std::vector<double>> vertices(const Json& object, const char* key) {
    const auto at = object.find(key);
    if (at == object.end() || !at->is_array()) {
        return {};
    }
    std::vector<std::vector<double>> out;
    for (const auto& vertex : *at) {
        if (!vertex.is_array()) {
            return {};
        }
        std::vector<double> numbers;
        for (const auto& value : vertex) {
            if (value.is_number()) {
                numbers.push_back(value.get<double>());
            }
        }
        out.push_back(std::move(numbers));
    }
    return out;
}

std::vector<std::string> texts(const Json& object, const char* key) {
    const auto at = object.find(key);
    if (at == object.end() || !at->is_array()) {
        return {};
    }
    std::vector<std::string> out;
    for (const auto& element : *at) {
        if (!element.is_string()) {
            return {};
        }
        out.push_back(element.get<std::string>());
    }
    return out;
}

} // namespace

VizuSchematic parse(std::string_view bytes) {
    const Json document = parseJson(bytes);
    if (!document.is_object()) {
        throw DecodingError("VizuSchematic: not an object");
    }
    VizuSchematic s;
    s.id = textOf(document, "id");
    s.recordId = textOf(document, "recordId");
    s.title = textOf(document, "title");
    if (const auto at = document.find("source"); at != document.end() && at->is_object()) {
        s.source = VizuSchematic::Source{
            .file = textOf(*at, "file"),
            .sha256 = textOf(*at, "sha256"),
            .map = textOf(*at, "map"),
            .mapSha256 = textOf(*at, "mapSha256"),
            .attribution = textOf(*at, "attribution"),
            .date = textOf(*at, "date"),
            .rights = textOf(*at, "rights"),
        };
    }
    s.nodes = objects<VizuSchematic::Node>(document, "nodes", [](const Json& n) {
        return VizuSchematic::Node{
            .id = textOf(n, "id"),
            .label = textOf(n, "label"),
            .x = numberOf(n, "x"),
            .y = numberOf(n, "y"),
            .kind = textOf(n, "kind"),
            .confidence = textOf(n, "confidence", "medium"),
            .waypoint = optionalText(n, "waypoint"),
        };
    });
    s.edges = objects<VizuSchematic::Edge>(document, "edges", [](const Json& e) {
        const auto visible = e.find("sourceVisible");
        return VizuSchematic::Edge{
            .id = textOf(e, "id"),
            .from = textOf(e, "from"),
            .to = textOf(e, "to"),
            .label = optionalText(e, "label"),
            .kind = textOf(e, "kind", "passage"),
            .confidence = textOf(e, "confidence", "medium"),
            .sourceVisible = visible == e.end() || !visible->is_boolean() || visible->get<bool>(),
            .points = vertices(e, "points"),
        };
    });
    s.areas = objects<VizuSchematic::Area>(document, "areas", [](const Json& a) {
        return VizuSchematic::Area{
            .id = textOf(a, "id"),
            .label = textOf(a, "label"),
            .kind = textOf(a, "kind", "hall"),
            .polygon = vertices(a, "polygon"),
        };
    });
    s.routes = objects<VizuSchematic::Route>(document, "routes", [](const Json& r) {
        return VizuSchematic::Route{
            .id = textOf(r, "id"),
            .label = textOf(r, "label"),
            .start = textOf(r, "start"),
            .sections = objects<VizuSchematic::RouteSection>(r, "sections",
                                                             [](const Json& x) {
                                                                 return VizuSchematic::RouteSection{
                                                                     .edges = texts(x, "edges"),
                                                                     .to = textOf(x, "to")};
                                                             }),
        };
    });
    return s;
}

std::vector<std::string> problems(const VizuSchematic& schematic, std::string_view routeId) {
    const VizuSchematic::Route* route = nullptr;
    for (const auto& r : schematic.routes) {
        if (r.id == routeId) {
            route = &r;
            break;
        }
    }
    if (route == nullptr) {
        return {"route " + std::string(routeId)};
    }
    std::unordered_set<std::string_view> nodes;
    for (const auto& n : schematic.nodes) {
        nodes.insert(n.id);
    }
    std::unordered_map<std::string_view, const VizuSchematic::Edge*> edges;
    for (const auto& e : schematic.edges) {
        edges.try_emplace(e.id, &e);
    }
    std::vector<std::string> messages;
    if (!nodes.contains(route->start)) {
        messages.push_back("node " + route->start);
    }
    std::string current = route->start;
    for (std::size_t i = 0; i < route->sections.size(); ++i) {
        const auto& section = route->sections[i];
        const std::string number = std::to_string(i);
        if (!nodes.contains(section.to)) {
            messages.push_back("node " + section.to);
        }
        if (section.edges.empty()) {
            messages.push_back("section " + number + ": no edges");
        }
        for (const auto& edgeId : section.edges) {
            const auto found = edges.find(edgeId);
            if (found == edges.end()) {
                messages.push_back("edge " + edgeId);
                return messages;
            }
            const auto& edge = *found->second;
            if (edge.from == current) {
                current = edge.to;
            } else if (edge.to == current) {
                current = edge.from;
            } else {
                messages.push_back("section " + number + ": edge " + edgeId +
                                   " does not start at " + current);
                return messages;
            }
        }
        if (current != section.to) {
            messages.push_back("section " + number + " ends at " + current + ", not " + section.to);
        }
    }
    return messages;
}

} // namespace VizuSchematics

} // namespace ostrakel

namespace {

using ostrakel::hashCombine;

std::size_t schematicHash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

void hashVertices(std::size_t& seed, const std::vector<std::vector<double>>& list) {
    hashCombine(seed, list.size());
    for (const auto& vertex : list) {
        hashCombine(seed, vertex.size());
        for (const double v : vertex) {
            hashCombine(seed, ostrakel::hashDouble(v));
        }
    }
}

} // namespace

std::size_t
std::hash<ostrakel::VizuSchematic>::operator()(const ostrakel::VizuSchematic& s) const noexcept {
    std::size_t seed = 0;
    for (const auto* text :
         {&s.id, &s.recordId, &s.title, &s.source.file, &s.source.sha256, &s.source.map,
          &s.source.mapSha256, &s.source.attribution, &s.source.date, &s.source.rights}) {
        hashCombine(seed, schematicHash(*text));
    }
    hashCombine(seed, s.nodes.size());
    for (const auto& n : s.nodes) {
        hashCombine(seed, schematicHash(n.id));
        hashCombine(seed, schematicHash(n.label));
        hashCombine(seed, ostrakel::hashDouble(n.x));
        hashCombine(seed, ostrakel::hashDouble(n.y));
        hashCombine(seed, schematicHash(n.kind));
        hashCombine(seed, schematicHash(n.confidence));
        ostrakel::hashOptional(seed, n.waypoint);
    }
    hashCombine(seed, s.edges.size());
    for (const auto& e : s.edges) {
        for (const auto* text : {&e.id, &e.from, &e.to}) {
            hashCombine(seed, schematicHash(*text));
        }
        ostrakel::hashOptional(seed, e.label);
        hashCombine(seed, schematicHash(e.kind));
        hashCombine(seed, schematicHash(e.confidence));
        hashCombine(seed, e.sourceVisible ? 1u : 0u);
        hashVertices(seed, e.points);
    }
    hashCombine(seed, s.areas.size());
    for (const auto& a : s.areas) {
        hashCombine(seed, schematicHash(a.id));
        hashCombine(seed, schematicHash(a.label));
        hashCombine(seed, schematicHash(a.kind));
        hashVertices(seed, a.polygon);
    }
    hashCombine(seed, s.routes.size());
    for (const auto& r : s.routes) {
        hashCombine(seed, schematicHash(r.id));
        hashCombine(seed, schematicHash(r.label));
        hashCombine(seed, schematicHash(r.start));
        hashCombine(seed, r.sections.size());
        for (const auto& section : r.sections) {
            hashCombine(seed, section.edges.size());
            for (const auto& edge : section.edges) {
                hashCombine(seed, schematicHash(edge));
            }
            hashCombine(seed, schematicHash(section.to));
        }
    }
    return seed;
}
