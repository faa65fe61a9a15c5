// Display texts of the place search and capture screens.
#pragma once

#include "ostrakel/caveplan/place_fix.hpp"
#include "ostrakel/places/place_capture.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/place_suggestion.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/places/vizu_public.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PlaceUIText {

using PlaceText::meanCurrent;
using PlaceText::meanEntry;
using PlaceText::meanExit;
using PlaceText::meanPicked;
using PlaceText::meanRecord;
using PlaceText::meanTyped;
using PlaceText::srcGarmin;
using PlaceText::srcLog;
using PlaceText::srcManual;
using PlaceText::srcMap;
using PlaceText::srcMark;
using PlaceText::srcPhone;

/// Where the position came from and what it marks, joined by " · "; an unknown source reads as
/// typed in by hand, an unknown meaning as a recorded one.
std::string sourceLabel(const PlaceFix& fix);
std::string errorText(PlaceError error);
/// The catalogue text `errorText` reads, for a caller that keeps it to show again later.
int errorTextId(PlaceError error);
/// The display name of a searched service: "nominatim" and "overpass" are OpenStreetMap.
std::string sourceName(std::string_view source);
/// "Service: error" per failure, repeats left out, joined by ", ".
std::string failuresText(const std::vector<VizuFind::Failure>& failures);
/// Own label, where, other name, distance, service and, when asked or nothing else says where,
/// the point; never empty.
std::string subtitle(const PlaceSuggestion& suggestion, bool showPoint);
/// Short date and time in the interface language and the computer's time zone.
std::string timeText(std::int64_t ms);
/// The point, its time, its accuracy in the current depth unit and the old-record note.
std::string detail(const PlaceCapture::Candidate& candidate);
std::string missingText(PlaceCapture::Missing reason);

} // namespace ostrakel::PlaceUIText
