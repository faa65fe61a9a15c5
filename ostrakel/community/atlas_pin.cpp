// The atlas values a cave plan's route was built from, kept with the route.
#include "ostrakel/community/atlas_pin.hpp"

#include "ostrakel/util/json_record_internal.hpp"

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
        .schema = r.optionalText("schema").value_or("atlas-pin/1"),
        .vizuId = r.requiredText("vizuId"),
        .seq = r.requiredInteger("seq"),
        .keys = mapOf<std::int64_t>(r, "keys", integer),
        .sections = mapOf<std::string>(r, "sections", text),
        .adopted = mapOf<std::string>(r, "adopted", text),
    };
}

} // namespace ostrakel
