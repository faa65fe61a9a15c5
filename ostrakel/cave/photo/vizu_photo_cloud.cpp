// The exchange with the reading service that suggests a scale bar and a route for a map photo.
#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel::VizuPhotoCloud {

namespace {

using VizuPhotoPlan::Px;
using Json = nlohmann::json;

/// A rule of the reply is broken; never leaves `parse`.
struct Bad {};

const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

/// Absent for a missing value or null; a finite number within [lo, hi]; else `Bad`.
std::optional<double> num(const Json* value, double lo, double hi) {
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    // Booleans are never numbers.
    if (!value->is_number()) {
        throw Bad{};
    }
    const double v = value->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        throw Bad{};
    }
    return v;
}

/// A list of exactly two fractions of the photo's sides, as a pixel.
Px xy(const Json* value, int w, int h) {
    if (!value || !value->is_array() || value->size() != 2) {
        throw Bad{};
    }
    const auto fx = num(&(*value)[0], 0, 1);
    const auto fy = num(&(*value)[1], 0, 1);
    if (!fx || !fy) {
        throw Bad{}; // null is no coordinate
    }
    return {w * *fx, h * *fy};
}

Suggestion read(const Json& top, int w, int h) {
    if (!top.is_object()) {
        throw Bad{};
    }
    const Json* unverified = member(top, "unverified");
    if (!unverified || !unverified->is_boolean() || !unverified->get<bool>()) {
        throw Bad{};
    }
    const Json* suggestion = member(top, "suggestion");
    if (!suggestion || !suggestion->is_object()) {
        throw Bad{};
    }
    Suggestion out;
    if (const Json* scale = member(*suggestion, "scale"); scale && scale->is_object()) {
        const Px a = xy(member(*scale, "a"), w, h);
        const Px b = xy(member(*scale, "b"), w, h);
        const auto label = num(member(*scale, "labelM"), 0.1, 20000);
        if (a.x == b.x && a.y == b.y) {
            throw Bad{};
        }
        out.scaleA = a;
        out.scaleB = b;
        out.labelM = label;
    }
    const Json* route = member(*suggestion, "route");
    if (!route || !route->is_array() || route->size() > maxPoints) {
        throw Bad{};
    }
    out.route.reserve(route->size());
    for (const Json& item : *route) {
        if (!item.is_object()) {
            throw Bad{};
        }
        VizuPhotoPlan::RoutePoint point;
        if (const auto depth = num(member(item, "depthM"), 0, 300)) {
            point.depth = VizuPhotoPlan::Value{.v = *depth,
                                               .errM = std::nullopt,
                                               .origin = VizuPhotoPlan::Origin::photo,
                                               .confirmed = false};
        }
        point.at = xy(member(item, "at"), w, h);
        out.route.push_back(std::move(point));
    }
    if (const Json* note = member(*suggestion, "note"); note && note->is_string()) {
        out.note = firstGraphemes(note->get_ref<const std::string&>(), maxNoteChars);
    }
    return out;
}

} // namespace

std::string requestBody(std::string_view jpegBase64, std::string_view lang, bool consent) {
    if (!consent) {
        throw ConsentRefused{};
    }
    // nlohmann's object keeps its keys sorted, which the service expects.
    Json body = Json::object();
    body["consent"] = Json{{"sendPhoto", true}, {"version", std::string(consentVersion)}};
    body["lang"] = firstGraphemes(lang, 8);
    body["photo"] = Json{{"dataBase64", std::string(jpegBase64)}};
    return body.dump(-1, ' ', false, Json::error_handler_t::strict);
}

std::optional<Suggestion> parse(std::string_view data, int w, int h) {
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    try {
        // Not JSON, too deep, longer than a reply may be, or a number past a double: nothing.
        const Json top = parseJson(data, JsonLimits{.maxDepth = 16, .maxBytes = maxReplyBytes});
        return read(top, w, h);
    } catch (const Bad&) {
        return std::nullopt;
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace ostrakel::VizuPhotoCloud
