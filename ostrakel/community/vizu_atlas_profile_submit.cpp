// Cave profile submissions to the community atlas.
#include "ostrakel/community/vizu_atlas_profile_submit.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/text_trim.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace ostrakel::VizuAtlasSubmit {

namespace {

// Turns a cave plan into a profile, sums up what the profile holds, and packs it with the consent
// and an optional photo into a request body. profileOf comes first; contentsOf and submissionBody
// then read its result without changing it. An unfit plan gives an empty result, while missing
// consent makes submissionBody throw. Nothing is sent from here, and the system clock is read only
// for the profile's timestamps.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double legLength(const VizuPoint& a, const VizuPoint& b) {
    double length = 0;
    if (a.x && a.y && b.x && b.y) {
        length = std::hypot(*b.x - *a.x, *b.y - *a.y);
    } else {
        length = b.distanceM - a.distanceM;
    }
    // Written as a negation so that NaN also ends as 0; a test for length <= 0 would let it
    // through.
    if (!(length > 0)) {
        return 0;
    }
    return std::min(std::floor(length * 10 + 0.5) / 10, 10000.0);
}

/// Standard Base64 with padding, no line breaks.
std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes reserve (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The cast to unsigned char must come first: where char is signed, a byte from 0x80 up
        // would be sign-extended and overwrite the bits of its neighbours.
        const std::uint32_t n =
            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
            static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One leftover byte gives two characters and "==", two give three and "=". The single byte "M"
    // (0x4D) becomes "TQ==".
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// An exact, case-sensitive match, shared by canSubmit and submissionBody so that both accept the
// same licences.
bool knownLicence(std::string_view licence) {
    return std::find(licences.begin(), licences.end(), licence) != licences.end();
}

} // namespace

// The photo choice plays no part here; submissionBody tests it once a photo is really passed.
bool Consent::canSubmit(bool signedIn, bool hasPoints) const {
    return signedIn && hasPoints && rights && knownLicence(licence);
}

std::optional<VizuProfile> profileOf(const VizuPlan& plan, const std::string& planId,
                                     std::string_view name,
                                     const std::optional<std::string>& siteId,
                                     std::string_view siteName, std::optional<double> latitude,
                                     std::optional<double> longitude, std::string_view author) {
    // Two points are the least that form a leg; the blockers are looked up only after that test.
    if (plan.points.size() < 2 || !VizuPhotoPlan::planBlockers(plan).empty()) {
        return std::nullopt;
    }
    VizuProfile p;
    p.id = planId;
    p.version = 1;
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const VizuPoint& point = plan.points[i];
        VizuStation s;
        s.id = point.id;
        // Trimming comes before the cut so that leading spaces don't use up the 40 places.
        // Counting graphemes keeps a letter and its combining marks together.
        s.name = firstGraphemes(trimmedSpace(point.name), 40);
        s.depthM = point.depthM;
        s.distanceM = point.distanceM;
        s.x = point.x;
        s.y = point.y;
        // The order of the plan's points decides this: the first one is the entrance.
        s.entrance = i == 0;
        if (point.kind == VizuPointKind::restriction) {
            s.features = {VizuFeature{.kind = VizuFeatureKind::restriction}};
        } else if (point.kind == VizuPointKind::sump) {
            s.features = {VizuFeature{.kind = VizuFeatureKind::sump}};
        }
        s.depthKnown = true;
        p.stations.push_back(std::move(s));
    }
    // Joins neighbours in plan order, so 4 points give 3 legs. Jumps are appended after these.
    for (std::size_t i = 0; i + 1 < plan.points.size(); ++i) {
        p.legs.push_back(VizuLeg{.from = plan.points[i].id,
                                 .to = plan.points[i + 1].id,
                                 .lengthM = legLength(plan.points[i], plan.points[i + 1])});
    }
    // Holds pointers into plan.points, which stays unchanged meanwhile. If an id occurs twice,
    // emplace keeps the first point.
    std::map<std::string, const VizuPoint*, std::less<>> byId;
    for (const auto& point : plan.points) {
        byId.emplace(point.id, &point);
    }
    if (plan.manualJumps) {
        for (const auto& jump : *plan.manualJumps) {
            const auto from = byId.find(jump.fromPointId);
            const auto to = byId.find(jump.toPointId);
            // Skips a jump to an unknown id, and one whose ends resolve to the same point, without
            // rejecting the profile.
            if (from == byId.end() || to == byId.end() || from->second == to->second) {
                continue;
            }
            // A length given with the jump is taken as it stands; only a computed one gets the
            // rounding and the cap of legLength.
            p.legs.push_back(VizuLeg{
                .from = from->second->id,
                .to = to->second->id,
                .lengthM = jump.lengthM ? *jump.lengthM : legLength(*from->second, *to->second),
                .kind = VizuLegKind::jump});
        }
    }
    p.name = firstGraphemes(trimmedSpace(name), 120);
    p.author = firstGraphemes(trimmedSpace(author), 120);
    p.siteName = firstGraphemes(siteName, 120);
    p.siteId = siteId;
    p.latitude = latitude;
    p.longitude = longitude;
    if (plan.photoPlan) {
        VizuProvenance provenance;
        for (const auto& draft : plan.photoPlan->points) {
            if (draft.distance.errM) {
                // Keeps the largest error: 0.5, 1.2 and 0.8 give 1.2. value_or lets the first
                // value found compare with itself, and without any the field stays unset.
                provenance.errM =
                    std::max(provenance.errM.value_or(*draft.distance.errM), *draft.distance.errM);
            }
        }
        if (plan.photoPlan->errRel) {
            provenance.errRel = std::clamp(*plan.photoPlan->errRel, 0.0, 1.0);
        }
        // Set for every plan with a photo plan, even when neither error is known.
        p.provenance = provenance;
    }
    p.source = VizuProfileSource::manual;
    p.visibility = VizuVisibility::mine;
    p.createdAt = nowMs();
    p.updatedAt = nowMs();
    return p;
}

Contents contentsOf(const VizuProfile& profile, bool hasPhoto) {
    Contents c;
    c.name = profile.name;
    c.place = profile.siteName;
    c.points = static_cast<std::int64_t>(profile.stations.size());
    for (const auto& s : profile.stations) {
        c.maxDepthM = std::max(c.maxDepthM, s.depthM);
        // One station without x or y turns this false for good.
        c.drawn = c.drawn && s.x && s.y;
    }
    for (const auto& leg : profile.legs) {
        // Jumps are counted but add no length: line legs of 10 and 5.5 with a jump of 3 add 15.5
        // to lengthM and 1 to jumps.
        if (leg.kind == VizuLegKind::line) {
            c.lengthM += leg.lengthM;
        } else if (leg.kind == VizuLegKind::jump) {
            ++c.jumps;
        }
    }
    c.hasPhoto = hasPhoto;
    return c;
}

AnyJSON submissionBody(const VizuProfile& profile, const Consent& consent, std::string_view lang,
                       std::string_view textSha256, const std::optional<Scrubbed>& photo,
                       const std::optional<AnyJSON>& photoMeta) {
    // Repeats the consent part of canSubmit, so a caller that skipped it gets an exception instead
    // of a body. Sign-in and points are not tested here.
    if (!consent.rights || !knownLicence(consent.licence)) {
        throw SubmitError("no consent");
    }
    // A photo needs both the user's choice and its description. Choosing a photo without passing
    // one is no error.
    if (photo && (!consent.includePhoto || !photoMeta)) {
        throw SubmitError("no photo consent");
    }
    // "rights" can be a literal true because the check above has already thrown otherwise. "photo"
    // records whether one is enclosed, not what was ticked, and the text hash is taken from the
    // caller as it is.
    AnyJSON::Object body{
        {"profile", AnyJSON::fromJson(nlohmann::json(toJson(profile)))},
        {"licence", consent.licence},
        {"consent", AnyJSON::Object{{"version", consentVersion},
                                    {"rights", true},
                                    {"photo", photo.has_value()},
                                    {"lang", firstGraphemes(lang, 8)},
                                    {"textSha256", std::string(textSha256)}}},
    };
    if (photo) {
        // Base64 adds a third to the size: 3000000 bytes become 4000000 characters.
        body["photo"] = AnyJSON::Object{{"dataBase64", base64(photo->bytes)}, {"meta", *photoMeta}};
    }
    return body;
}

std::string sha256(std::string_view text) {
    return sha256Hex(text);
}

} // namespace ostrakel::VizuAtlasSubmit
