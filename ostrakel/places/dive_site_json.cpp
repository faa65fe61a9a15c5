// The stored form of one dive site read back into its record.
#include "ostrakel/places/site_list_file.hpp"

#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Builds a DiveSite from its stored JSON object, field by field, through one RecordReader that
// carries the record's name. The id and position are required; most other fields fall back to a
// default when absent. Enum texts that are not known go into unknownRaw under their key instead of
// stopping the read. Dates and nested fixes are decoded inside withPath, which is handed the
// record, the key and, for a list, the index.
constexpr std::string_view storedSiteRecord = "DiveSite";

/// A known text sets the value; any other text is kept as it stands so a newer build's value
/// is written back unchanged.
template <class E>
void readKept(const detail::RecordReader& r, std::string_view key, E& value, DiveSite& site) {
    const auto text = r.optionalText(key);
    // An absent key touches neither the value nor unknownRaw, so the field keeps what a fresh
    // DiveSite holds.
    if (!text) {
        return;
    }
    if (const auto known = fromRawValue<E>(*text)) {
        value = *known;
    } else {
        site.unknownRaw.insert_or_assign(std::string(key), *text);
    }
}

// A missing date becomes the moment of reading, so two reads of such a record give different
// dates.
Date storedSiteDate(const detail::RecordReader& r, std::string_view key, DateCoding dates) {
    const auto* v = r.present(key);
    if (v == nullptr) {
        return Date::now();
    }
    return detail::withPath(storedSiteRecord, key, std::nullopt,
                            [&] { return decodeDate(*v, dates); });
}

} // namespace

// The type_identity argument carries no data: it only selects this overload, as the PlaceFix calls
// below select theirs.
DiveSite fromJson(const nlohmann::json& json, std::type_identity<DiveSite>, DateCoding dates) {
    const detail::RecordReader r(json, storedSiteRecord);
    DiveSite site;
    const auto parsed = Uuid::parse(r.requiredText("id"));
    // The dereference after this test relies on fail not returning.
    if (!parsed) {
        r.fail("id", "not a UUID");
    }
    site.id = *parsed;
    site.name = r.optionalText("name").value_or(std::string());
    site.latitude = r.requiredNumber("latitude");
    site.longitude = r.requiredNumber("longitude");
    site.region = r.optionalText("region").value_or(std::string());
    // An absent depth stays absent, whereas an absent altitude further down becomes 0.
    site.maxDepthM = r.optionalNumber("maxDepthM");
    readKept(r, "difficulty", site.difficulty, site);
    readKept(r, "type", site.type, site);
    readKept(r, "entry", site.entry, site);
    // The rule of readKept written out, because water texts are looked up with waterTypeFromString
    // and not with fromRawValue.
    if (const auto water = r.optionalText("water")) {
        if (const auto known = waterTypeFromString(*water)) {
            site.water = *known;
        } else {
            site.unknownRaw.insert_or_assign("water", *water);
        }
    }
    site.altitudeM = r.optionalNumber("altitudeM").value_or(0);
    site.certification = r.optionalText("certification").value_or(std::string());
    site.season = r.optionalText("season").value_or(std::string());
    site.notes = r.optionalText("notes").value_or(std::string());
    site.favorite = r.optionalFlag("favorite").value_or(false);
    readKept(r, "source", site.source, site);
    if (const auto* aliases = r.present("aliases")) {
        if (!aliases->is_array()) {
            r.fail("aliases", "not a list");
        }
        // Collected aside and moved in whole: without the key aliases stays unset, while a stored
        // [] gives a list that is set but empty.
        std::vector<std::string> texts;
        texts.reserve(aliases->size());
        for (const auto& alias : *aliases) {
            if (!alias.is_string()) {
                r.fail("aliases", "not a list of texts");
            }
            texts.push_back(alias.get<std::string>());
        }
        site.aliases = std::move(texts);
    }
    if (const auto* fix = r.present("fix")) {
        site.fix = detail::withPath(storedSiteRecord, "fix", std::nullopt,
                                    [&] { return fromJson(*fix, std::type_identity<PlaceFix>{}); });
    }
    if (const auto* fixes = r.present("otherFixes")) {
        if (!fixes->is_array()) {
            r.fail("otherFixes", "not a list");
        }
        std::vector<PlaceFix> out;
        out.reserve(fixes->size());
        for (std::size_t i = 0; i < fixes->size(); ++i) {
            out.push_back(detail::withPath(storedSiteRecord, "otherFixes", i, [&] {
                return fromJson((*fixes)[i], std::type_identity<PlaceFix>{});
            }));
        }
        site.otherFixes = std::move(out);
    }
    site.createdAt = storedSiteDate(r, "createdAt", dates);
    site.updatedAt = storedSiteDate(r, "updatedAt", dates);
    site.typeChosen = r.flag("typeChosen").value_or(false);
    return site;
}

} // namespace ostrakel
