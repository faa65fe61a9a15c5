// The atlas JSON helpers: bounded parsing, compact text, whole numbers and lists.
#include "ostrakel/caveplan/atlas_json.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel {

namespace {

constexpr double wholeLimit = 9e15;

} // namespace

namespace AtlasJ {

std::optional<AnyJSON> parse(std::string_view text) {
    try {
        return AnyJSON::fromJson(
            parseJson(text, {.maxDepth = maxDepth, .maxBytes = maxBytes, .maxValues = maxValues}));
    } catch (const JsonReadError&) {
    } catch (const DecodingError&) {
    }
    return std::nullopt;
}

std::string text(const AnyJSON& value) {
    try {
        return SyncCoding::encode(value);
    } catch (const EncodingError&) {
        return "null";
    }
}

std::optional<std::int64_t> integer(const AnyJSON* value) {
    const double* n = value == nullptr ? nullptr : value->asNumber();
    if (n == nullptr || !std::isfinite(*n) || std::fabs(*n) >= wholeLimit ||
        roundHalfAway(*n) != *n) {
        return std::nullopt;
    }
    return roundedInt64(*n);
}

std::vector<std::string> strList(const AnyJSON* value) {
    std::vector<std::string> list;
    if (value == nullptr || value->asArray() == nullptr) {
        return list;
    }
    for (const AnyJSON& element : *value->asArray()) {
        if (const std::string* s = element.asString()) {
            list.push_back(*s);
        }
    }
    return list;
}

AnyJSON::Object object(const std::optional<AnyJSON>& value) {
    if (value && value->asObject()) {
        return *value->asObject();
    }
    return {};
}

} // namespace AtlasJ

} // namespace ostrakel
