// A dive business near the sites: position, kind and contact texts; the site and centre labels.
#include "ostrakel/places/dive_center.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <cmath>

namespace ostrakel {

namespace {

// Checks, writes and reads dive centres, and gives the label texts for site and centre
// enumerations. Reading refuses values of the wrong kind but not positions out of range or texts
// that are too long; those load and show up only when `isValid` is asked, as `websiteURL` does
// before it looks at the address. The labels work in two steps: an `of` overload picks the
// catalogue number and `text` fetches the wording.
constexpr std::string_view centerRecord = "DiveCenter";

// The limits themselves count as in range, so 90 and −180 pass; NaN and the infinities do not.
bool inRange(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180;
}

bool hasWebScheme(std::string_view website) {
    const auto lower = [&](std::string_view prefix) {
        if (website.size() < prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = website[i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return lower("http://") || lower("https://");
}

std::string centerText(const detail::RecordReader& r, std::string_view key) {
    return r.optionalText(key).value_or(std::string());
}

// A missing date becomes the moment of reading, so the same record read twice can give centres
// that compare unequal.
Date centerDate(const detail::RecordReader& r, std::string_view key) {
    const auto* v = r.present(key);
    if (v == nullptr) {
        return Date::now();
    }
    return detail::withPath(centerRecord, key, std::nullopt,
                            [&] { return decodeDate(*v, DateCoding::store); });
}

// The map's transparent `std::less<>` lets the view be looked up without building a string. The
// result is a copy, independent of the site.
std::optional<std::string> keptRaw(const DiveSite& site, std::string_view key) {
    const auto kept = site.unknownRaw.find(key);
    return kept == site.unknownRaw.end() ? std::nullopt : std::optional(kept->second);
}

} // namespace

// Lengths are counted in graphemes, not bytes, so an accented letter takes one place of the limit
// however many bytes it has.
bool DiveCenter::isValid() const {
    return inRange(latitude, longitude) && graphemesAtMost(name, 120) &&
           graphemesAtMost(address, 240) && graphemesAtMost(phone, 40) &&
           graphemesAtMost(website, 240) && graphemesAtMost(notes, 4000) &&
           (website.empty() || hasWebScheme(website));
}

// The whole centre must be valid: notes that are too long also withhold the website. That check
// also guarantees that "://" is present, so the `find` below cannot miss.
std::optional<std::string> DiveCenter::websiteURL() const {
    if (!isValid() || website.empty()) {
        return std::nullopt;
    }
    // After the scheme there must be a host: no blanks, and something before the path.
    const auto host = website.substr(website.find("://") + 3);
    const auto end = host.find_first_of("/?#");
    if (host.empty() || end == 0 || host.find_first_of(" \t\r\n") != std::string::npos) {
        return std::nullopt;
    }
    return website;
}

double DiveCenter::distanceKm(double fromLatitude, double fromLongitude) const {
    return Geo::distanceKm(fromLatitude, fromLongitude, latitude, longitude);
}

// The ordered JSON type keeps keys in the order they are added, so the order of these calls is the
// stored order.
nlohmann::ordered_json toJson(const DiveCenter& c) {
    detail::RecordWriter w(centerRecord);
    w.text("id", c.id.text());
    w.text("name", c.name);
    w.rawEnum("type", c.type);
    w.number("latitude", c.latitude);
    w.number("longitude", c.longitude);
    w.text("address", c.address);
    w.text("phone", c.phone);
    w.text("website", c.website);
    w.text("notes", c.notes);
    w.flag("favorite", c.favorite);
    // `take` consumes the writer, so the two dates are added to the finished object and come last.
    auto out = std::move(w).take();
    out["createdAt"] = encodeDate(c.createdAt, DateCoding::store);
    out["updatedAt"] = encodeDate(c.updatedAt, DateCoding::store);
    return out;
}

// The tag parameter carries no data; it lets overloads for different record types coexist, since a
// return type alone cannot tell them apart.
DiveCenter fromJson(const nlohmann::json& json, std::type_identity<DiveCenter>) {
    const detail::RecordReader r(json, centerRecord);
    DiveCenter c;
    // Without a stored id the centre keeps the random one from its initialiser, so each reading of
    // such a record yields a new identity.
    if (const auto id = r.optionalText("id")) {
        const auto parsed = Uuid::parse(*id);
        if (!parsed) {
            r.fail("id", "not a UUID");
        }
        c.id = *parsed;
    }
    c.name = centerText(r, "name");
    c.type = r.optionalRawEnum<DiveCenterType>("type").value_or(DiveCenterType::center);
    c.latitude = r.optionalNumber("latitude").value_or(0);
    c.longitude = r.optionalNumber("longitude").value_or(0);
    c.address = centerText(r, "address");
    c.phone = centerText(r, "phone");
    c.website = centerText(r, "website");
    c.notes = centerText(r, "notes");
    c.favorite = r.optionalFlag("favorite").value_or(false);
    c.createdAt = centerDate(r, "createdAt");
    c.updatedAt = centerDate(r, "updatedAt");
    return c;
}

std::optional<std::string> unknownWater(const DiveSite& site) {
    return keptRaw(site, "water");
}
std::optional<std::string> unknownSource(const DiveSite& site) {
    return keptRaw(site, "source");
}

namespace SiteLabels {

// The numbers must match the text catalogue. The switch has no default case, so compilers can warn
// about an enumerator left out; the return after it serves only values outside the enumeration,
// here with the level a new site starts on.
TextId of(SiteDifficulty value) {
    switch (value) {
    case SiteDifficulty::beginner:
        return TextId{668};
    case SiteDifficulty::intermediate:
        return TextId{669};
    case SiteDifficulty::advanced:
        return TextId{670};
    case SiteDifficulty::technical:
        return TextId{671};
    }
    return TextId{669};
}

TextId of(SiteType value) {
    switch (value) {
    case SiteType::reef:
        return TextId{672};
    case SiteType::wall:
        return TextId{673};
    case SiteType::wreck:
        return TextId{674};
    case SiteType::vizu:
        return TextId{675};
    case SiteType::cavern:
        return TextId{676};
    case SiteType::drift:
        return TextId{677};
    case SiteType::lake:
        return TextId{678};
    case SiteType::quarry:
        return TextId{679};
    case SiteType::other:
        return TextId{680};
    }
    return TextId{680};
}

TextId of(SiteEntry value) {
    switch (value) {
    case SiteEntry::shore:
        return TextId{681};
    case SiteEntry::boat:
        return TextId{682};
    }
    // Outside the enumeration the label is that of boat, the entry a new site starts with.
    return TextId{682};
}

TextId of(DiveCenterType value) {
    switch (value) {
    case DiveCenterType::center:
        return TextId{683};
    case DiveCenterType::shop:
        return TextId{684};
    case DiveCenterType::school:
        return TextId{685};
    case DiveCenterType::operator_:
        return TextId{686};
    case DiveCenterType::liveaboard:
        return TextId{687};
    }
    return TextId{683};
}

// The argument's type selects the `of` overload at compile time, so an enumeration without one
// does not compile here.
template <class E> std::string text(E value) {
    return I18n::text(of(value));
}
// The header only declares the template, so other source files link against these four
// instantiations. A further enumeration needs both an `of` overload and a line here.
template std::string text(SiteDifficulty);
template std::string text(SiteType);
template std::string text(SiteEntry);
template std::string text(DiveCenterType);

} // namespace SiteLabels

} // namespace ostrakel
