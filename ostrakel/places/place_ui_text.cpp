// Display texts of captured positions.
#include "ostrakel/places/place_ui_text.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel::PlaceUIText {

namespace {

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

} // namespace ostrakel::PlaceUIText
