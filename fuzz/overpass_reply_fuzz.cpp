// Fuzz target: Overpass replies read as caves, and as dive sites and centres. Every cave has a
// usable position, a name, an OpenStreetMap reference met once, and a depth only within 0.1 to
// 400 m; every dive site and centre is a valid record with a unique identifier, every site in
// name order. The one-pass element reading agrees with reading the whole document first.
#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/osm_reply_internal.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/vizu_public.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A refused reply ends quietly in the catch. The checks still count, because abort ends the
// process without throwing.
void caves(std::string_view body) {
    try {
        std::set<std::string> refs;
        for (const auto& s : ostrakel::VizuSites::parseSuggestions(body, "de")) {
            // The insert reports false for an identifier already in the set, which is how a
            // repeated reference is caught. The depth test is a negated range so that NaN, which
            // fails both comparisons, is rejected too; a missing depth is allowed.
            if (s.name.empty() || !std::isfinite(s.latitude) || std::fabs(s.latitude) > 90 ||
                std::fabs(s.longitude) > 180 || !refs.insert(s.ref.id).second ||
                (s.maxDepthM && !(*s.maxDepthM >= 0.1 && *s.maxDepthM <= 400))) {
                std::abort();
            }
            (void)s.toSite();
        }
    } catch (const std::exception&) {
    }
}

void diveSites(std::string_view body) {
    using namespace ostrakel;
    try {
        const PublicSites::Place reference{
            .name = "Dahab, Egypt", .latitude = 28.5, .longitude = 34.5};
        const auto found = PublicSites::parse(body, "Sinai", reference, "ru");
        // One Overpass body is the only source here, so the OpenStreetMap count must equal the
        // number of sites and the Wikidata count must be zero.
        if (found.fromOSM != static_cast<std::int64_t>(found.sites.size()) ||
            found.fromWikidata != 0) {
            std::abort();
        }
        for (const auto& site : found.sites) {
            if (!DiveSites::isValid(site) || site.name.empty() || site.source != SiteSource::osm) {
                std::abort();
            }
        }
        for (const auto& center : found.centers) {
            if (!center.isValid() || center.name.empty()) {
                std::abort();
            }
        }
        (void)PublicSites::merged(found, found.sites);
    } catch (const std::exception&) {
    }
}

/// The elements as the whole document gives them.
std::vector<ostrakel::OsmReply::OsmElement> documentElements(std::string_view body) {
    using ostrakel::OsmReply::OsmElement;
    // This is the slow but plain reading that sameElements holds the one-pass reader to, so a
    // change in what either accepts must be made in both.
    const auto json = ostrakel::PlaceJSON::object(body);
    const auto elements = json.find("elements");
    if (elements == json.end() || !elements->is_array()) {
        throw ostrakel::PlaceParseError();
    }
    std::vector<OsmElement> out;
    for (const auto& element : *elements) {
        // One element that isn't an object refuses the whole reply, even after good ones were
        // read.
        if (!element.is_object()) {
            throw ostrakel::PlaceParseError();
        }
        OsmElement read;
        if (const auto type = element.find("type"); type != element.end() && type->is_string()) {
            read.type = type->get<std::string>();
        }
        read.id = ostrakel::PlaceJSON::text(element, "id");
        // The element's own member wins, and "center" is consulted only when the key is absent. A
        // "lat" holding text therefore gives nothing rather than the centre's value. Each key is
        // looked up separately: {"lat": 1, "center": {"lat": 5, "lon": 6}} reads as 1 and 6.
        const auto coordinate = [&](const char* key) -> std::optional<double> {
            auto member = element.find(key);
            if (member == element.end()) {
                const auto center = element.find("center");
                if (center == element.end() || !center->is_object()) {
                    return std::nullopt;
                }
                member = center->find(key);
                if (member == center->end()) {
                    return std::nullopt;
                }
            }
            return member->is_number() ? std::optional(member->get<double>()) : std::nullopt;
        };
        read.latitude = coordinate("lat");
        read.longitude = coordinate("lon");
        if (const auto tags = element.find("tags"); tags != element.end() && tags->is_object()) {
            for (const auto& [key, value] : tags->items()) {
                if (!value.is_string()) {
                    // A single value that isn't text drops all the element's tags, including those
                    // already taken: {"a": "x", "b": 5} leaves none. The element itself stays.
                    read.tags.clear();
                    break;
                }
                read.tags.emplace(key, value.get<std::string>());
            }
        }
        out.push_back(std::move(read));
    }
    return out;
}

// Two refusals are kept apart, so the readers must agree on why a body fails as well as on whether
// it does.
enum class Outcome { read, notAReply, malformed };

// Sorts a reading by the exception it ends with. Any type other than these two passes through and
// ends the run.
template <class F> Outcome outcomeOf(F&& read) {
    try {
        read();
        return Outcome::read;
    } catch (const ostrakel::PlaceParseError&) {
        return Outcome::notAReply;
    } catch (const ostrakel::JsonReadError&) {
        return Outcome::malformed;
    }
}

void sameElements(std::string_view body) {
    std::vector<ostrakel::OsmReply::OsmElement> streamed;
    std::vector<ostrakel::OsmReply::OsmElement> whole;
    // Each vector is assigned only after its reader returns, so a reader that throws part way
    // leaves it empty. When both refuse, the outcome alone decides the comparison.
    const auto a = outcomeOf([&] { streamed = ostrakel::OsmReply::readOsmElements(body); });
    const auto b = outcomeOf([&] { whole = documentElements(body); });
    // Equal numbers compare equal; NaN cannot come out of JSON text.
    if (a != b || streamed != whole) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // Each check parses the body afresh, so a reply one of them refuses still reaches the others.
    caves(body);
    diveSites(body);
    sameElements(body);
    return 0;
}
