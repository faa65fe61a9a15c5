// The atlas values a cave plan's route was built from, kept with the route.
#include "ostrakel/caveplan/atlas_pin.hpp"

#include "ostrakel/caveplan/atlas_json.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <functional>

namespace ostrakel {

namespace {

constexpr std::string_view record = "AtlasPin";

template <class V, class Read>
std::map<std::string, V> mapOf(const detail::RecordReader& r, std::string_view key, Read&& read) {
    std::map<std::string, V> result;
    const auto* v = r.present(key);
    if (v == nullptr) {
        return result;
    }
    if (!v->is_object()) {
        r.fail(key, "not an object");
    }
    for (const auto& [name, value] : v->items()) {
        result.emplace(name, read(key, value));
    }
    return result;
}

} // namespace

nlohmann::ordered_json toJson(const AtlasPin& pin) {
    detail::RecordWriter w(record);
    w.text("schema", pin.schema);
    w.text("vizuId", pin.vizuId);
    w.integer("seq", pin.seq);
    w.value("keys", nlohmann::ordered_json(pin.keys));
    if (!pin.sections.empty()) {
        w.value("sections", nlohmann::ordered_json(pin.sections));
    }
    if (!pin.adopted.empty()) {
        w.value("adopted", nlohmann::ordered_json(pin.adopted));
    }
    return std::move(w).take();
}

AtlasPin fromJson(const nlohmann::json& json, std::type_identity<AtlasPin>) {
    const detail::RecordReader r(json, record);
    const auto integer = [&](std::string_view key, const nlohmann::json& v) {
        if (auto n = detail::jsonInteger(v)) {
            return *n;
        }
        r.fail(key, "holds a value that is not an integer");
    };
    const auto text = [&](std::string_view key, const nlohmann::json& v) {
        if (!v.is_string()) {
            r.fail(key, "holds a value that is not a text");
        }
        return v.get<std::string>();
    };
    return AtlasPin{
        .schema = r.optionalText("schema").value_or(std::string(AtlasPins::schema)),
        .vizuId = r.requiredText("vizuId"),
        .seq = r.requiredInteger("seq"),
        .keys = mapOf<std::int64_t>(r, "keys", integer),
        .sections = mapOf<std::string>(r, "sections", text),
        .adopted = mapOf<std::string>(r, "adopted", text),
    };
}

AnyJSON AtlasPin::toWire() const {
    AnyJSON::Object pinned;
    for (const auto& [key, pinnedSeq] : keys) {
        pinned.emplace(key, AnyJSON(pinnedSeq));
    }
    AnyJSON::Object wire;
    wire.emplace("schema", AnyJSON(schema));
    wire.emplace("vizuId", AnyJSON(vizuId));
    wire.emplace("seq", AnyJSON(seq));
    wire.emplace("keys", AnyJSON(std::move(pinned)));
    return AnyJSON(std::move(wire));
}

AtlasPin AtlasPin::fromJSON(const AnyJSON::Object& object) {
    const auto member = [&](std::string_view key) -> const AnyJSON* {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &it->second;
    };
    AtlasPin pin;
    if (const auto* v = member("schema"); v != nullptr && v->asString() != nullptr) {
        pin.schema = *v->asString();
    }
    if (const auto* v = member("vizuId"); v != nullptr && v->asString() != nullptr) {
        pin.vizuId = *v->asString();
    }
    pin.seq = AtlasJ::integer(member("seq")).value_or(0);
    if (const auto* v = member("keys"); v != nullptr && v->asObject() != nullptr) {
        for (const auto& [key, value] : *v->asObject()) {
            if (const auto n = AtlasJ::integer(&value)) {
                pin.keys.emplace(key, *n);
            }
        }
    }
    return pin;
}

} // namespace ostrakel

namespace {

template <class M> void hashMap(std::size_t& seed, const M& map) {
    ostrakel::hashCombine(seed, map.size());
    for (const auto& [key, value] : map) {
        ostrakel::hashCombine(seed, std::hash<std::string>{}(key));
        ostrakel::hashCombine(seed, std::hash<typename M::mapped_type>{}(value));
    }
}

} // namespace

std::size_t
std::hash<ostrakel::AtlasPin>::operator()(const ostrakel::AtlasPin& pin) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(pin.schema));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(pin.vizuId));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(pin.seq));
    hashMap(seed, pin.keys);
    hashMap(seed, pin.sections);
    hashMap(seed, pin.adopted);
    return seed;
}

std::size_t
std::hash<ostrakel::AtlasChange>::operator()(const ostrakel::AtlasChange& change) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(change.key));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(change.cls));
    ostrakel::hashOptional(seed, change.fromSeq);
    ostrakel::hashOptional(seed, change.toSeq);
    ostrakel::hashCombine(seed, std::hash<std::string>{}(change.change));
    return seed;
}
