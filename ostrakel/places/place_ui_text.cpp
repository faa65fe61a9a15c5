// Display texts of the place search and capture screens.
#include "ostrakel/places/place_ui_text.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/civil_day.hpp"
#include "ostrakel/util/zoneinfo.hpp"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace ostrakel::PlaceUIText {

namespace {

// Builds the one-line texts that the place screens show for fixes, errors, suggestions and capture
// candidates. Stored keywords and enum values are first mapped to catalogue numbers, then read
// through I18n, and the parts are joined with a separator. Nothing is cached here, so each call
// asks for the texts and, for times, the language again.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        // Tests the text so far, not the position, so empty leading parts bring no separator. A
        // later empty part still does: "a", "" and "b" with ", " give "a, , b", which is why
        // callers leave out empty parts.
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

// The comparison is exact, case included, so any other spelling ends at srcManual.
TextId sourceId(const std::string& source) {
    if (source == "phone") {
        return srcPhone;
    }
    if (source == "garmin") {
        return srcGarmin;
    }
    if (source == "log") {
        return srcLog;
    }
    if (source == "mark") {
        return srcMark;
    }
    if (source == "map") {
        return srcMap;
    }
    return srcManual;
}

// There is no branch for a recorded position: it shares the final return with unknown words, so a
// new meaning needs its own branch above it.
TextId meaningId(const std::string& meaning) {
    if (meaning == "current") {
        return meanCurrent;
    }
    if (meaning == "entry") {
        return meanEntry;
    }
    if (meaning == "exit") {
        return meanExit;
    }
    if (meaning == "picked") {
        return meanPicked;
    }
    if (meaning == "typed") {
        return meanTyped;
    }
    return meanRecord;
}

} // namespace

std::string sourceLabel(const PlaceFix& fix) {
    return I18n::text(sourceId(fix.source)) + " · " + I18n::text(meaningId(fix.meaning));
}

int errorTextId(PlaceError error) {
    // There is no default label, so a compiler that checks enum switches can point out a new
    // PlaceError; without a case of its own it would read as errParse.
    switch (error) {
    case PlaceError::offline:
        return PlaceText::errOffline;
    case PlaceError::timeout:
        return PlaceText::errTimeout;
    case PlaceError::rateLimited:
        return PlaceText::errRate;
    case PlaceError::http:
        return PlaceText::errHttp;
    case PlaceError::parse:
        break;
    }
    return PlaceText::errParse;
}

std::string errorText(PlaceError error) {
    return I18n::text(errorTextId(error));
}

std::string sourceName(std::string_view source) {
    if (source == "nominatim" || source == "overpass") {
        return "OpenStreetMap";
    }
    if (source == "wikidata") {
        return "Wikidata";
    }
    // An unlisted service is shown by its raw identifier, so its failures still say where they
    // came from.
    return std::string(source);
}

std::string failuresText(const std::vector<VizuFind::Failure>& failures) {
    std::vector<std::string> lines;
    for (const auto& failure : failures) {
        auto line = sourceName(failure.source) + ": " + errorText(failure.error);
        // Repeats are compared as finished text, not by service: if "nominatim" and "overpass"
        // both time out, both lines start with OpenStreetMap and one remains. The linear search
        // keeps the order of first appearance.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(std::move(line));
        }
    }
    return joined(lines, ", ");
}

std::string subtitle(const PlaceSuggestion& suggestion, bool showPoint) {
    std::vector<std::string> parts;
    // An own site gets this label in front and no service name further down, as the provider tests
    // below name outside services.
    if (suggestion.ref.provider == PlaceRef::own) {
        parts.push_back(I18n::text(VizuProfileText::srcMine));
    }
    const std::string where = suggestion.whereText();
    if (!where.empty()) {
        parts.push_back(where);
    }
    if (suggestion.matched) {
        parts.push_back(I18n::text(PlaceText::also, *suggestion.matched));
    }
    if (suggestion.distanceKm) {
        parts.push_back(PublicSites::distanceLabel(*suggestion.distanceKm));
    }
    if (suggestion.ref.provider == PlaceRef::wikidata) {
        parts.emplace_back("Wikidata");
    } else if (suggestion.ref.provider == PlaceRef::osm) {
        parts.emplace_back("OpenStreetMap");
    }
    // The other name, distance and service do not count as a location: a Wikidata place without
    // region and country ends with its coordinates even when showPoint is false.
    if (showPoint || where.empty()) {
        parts.push_back(Geo::format(suggestion.latitude, suggestion.longitude));
    }
    return joined(parts, " · ");
}

std::string timeText(std::int64_t ms) {
    const std::string language = I18n::language();
    // ICU writes its locale identifiers with an underscore; other language codes are passed on as
    // they are.
    const icu::Locale locale(language == "zh-Hant" ? "zh_Hant" : language.c_str());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kShort, icu::DateFormat::kShort, locale));
    // Without a formatter the time is an empty string rather than an error.
    if (!format) {
        return {};
    }
    // The computer's zone as its zone file has it at that instant; the library's own rules lag.
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::createDefault());
    icu::UnicodeString hostId;
    std::string hostName;
    // If no default zone can be had, hostName stays empty and the zone lookup below is made with
    // an empty name.
    if (host) {
        host->getID(hostId);
        hostId.toUTF8String(hostName);
    }
    if (const auto file = Zoneinfo::zone(hostName)) {
        // The zone file counts in seconds. Flooring matters before 1970: -1 ms belongs to second
        // -1, while plain division would give 0.
        const std::int64_t offsetS = file->offsetAt(CivilDay::floorDiv(ms, 1000));
        // The fixed offset holds for this one instant, summer time included, so the zone is built
        // anew for each call and must not be reused for another time. Two hours are 7200 s, passed
        // as 7200000 ms. The formatter takes ownership of the zone, hence the plain new without a
        // delete. If no file is found, the formatter keeps ICU's default zone.
        format->adoptTimeZone(
            new icu::SimpleTimeZone(static_cast<int32_t>(offsetS * 1000), hostId));
    }
    icu::UnicodeString out;
    format->format(static_cast<UDate>(ms), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string detail(const PlaceCapture::Candidate& candidate) {
    const auto& fix = candidate.fix;
    // The point goes in unconditionally and first; the other parts appear only when the candidate
    // has them.
    std::vector<std::string> lines{Geo::format(fix.latitude, fix.longitude)};
    if (fix.time) {
        lines.push_back(
            I18n::text(fix.source == "phone" ? PlaceText::fixedAt : PlaceText::recordedAt,
                       timeText(*fix.time)));
    }
    if (fix.accuracyM) {
        // Number and label are asked for the same quantity, so the value and its unit cannot drift
        // apart.
        lines.push_back(
            I18n::text(PlaceText::accuracy, Units::number(*fix.accuracyM, UnitQuantity::depth) +
                                                " " + Units::label(UnitQuantity::depth)));
    }
    if (candidate.old) {
        lines.push_back(I18n::text(PlaceText::oldRecord));
    }
    return joined(lines, " · ");
}

std::string missingText(PlaceCapture::Missing reason) {
    switch (reason) {
    case PlaceCapture::Missing::noPermission:
        return I18n::text(PlaceText::phoneNoPermission);
    case PlaceCapture::Missing::stale:
        return I18n::text(PlaceText::phoneStale);
    case PlaceCapture::Missing::invalid:
        return I18n::text(PlaceText::invalidPoint);
    // A missing location and a missing record share the wording of the final return.
    case PlaceCapture::Missing::noLocation:
    case PlaceCapture::Missing::noRecord:
        break;
    }
    return I18n::text(PlaceText::phoneNoFix);
}

} // namespace ostrakel::PlaceUIText
