// Import of cave survey files: recognising the format and handing the file to its reader.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "ostrakel/cave/survey/vizu_survey_csv.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_more.hpp"
#include "ostrakel/cave/survey/vizu_survey_plt.hpp"
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_tro.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <exception>

namespace ostrakel::VizuSurvey {

// Imports cave survey files: it works out the format, hands the content to the matching reader and
// returns a profile or an error. parseBytes() picks out Survex 3D images and passes everything
// else as text to parse(), which checks size, Walls projects and format before choosing a reader.
// Most readers run inside readWith(), which gives their shots to build() and turns exceptions into
// refusals. The two Raw methods let readers add entrances and fixes by name without repeating a
// station.
void Raw::entrance(const std::string& station) {
    // The counter only moves forward, so other code may append to the list directly but must not
    // shorten or reorder it, or the index would no longer match.
    for (; entrancesIndexed_ < entrances.size(); ++entrancesIndexed_) {
        entranceIndex_.insert(entrances[entrancesIndexed_]);
    }
    if (entranceIndex_.insert(station).second) {
        entrances.push_back(station);
        ++entrancesIndexed_;
    }
}

void Raw::fix(const std::string& station, double x, double y, double z) {
    for (; fixesIndexed_ < fixes.size(); ++fixesIndexed_) {
        // If directly appended fixes repeat a station, the index keeps the first, and later calls
        // update that one.
        fixIndex_.try_emplace(fixes[fixesIndexed_].name, fixesIndexed_);
    }
    // The size before the append is the position the new fix will get.
    const auto [at, added] = fixIndex_.try_emplace(station, fixes.size());
    if (added) {
        fixes.push_back(Fix{station, x, y, z});
        ++fixesIndexed_;
    } else {
        fixes[at->second].x = x;
        fixes[at->second].y = y;
        fixes[at->second].z = z;
    }
}

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

Result refused(WarningArg kept, std::optional<Format> format) {
    // The text is made before `kept` is moved into the result; the other order would read a
    // moved-from value.
    std::string message = kept.shownText();
    return Result{.error = std::move(message), .errorKept = std::move(kept), .format = format};
}

// The limit shown is written out as 2 and not derived from maxBytes, so a change of the limit has
// to touch both.
Result sizeRefusal() {
    return refused(
        WarningArg::nested(VizuProfileText::errFileSize, {WarningArg::of(std::int64_t{2})}),
        std::nullopt);
}

/// The part after the last ".", in lower case; nothing without a ".".
std::optional<std::string> extensionOf(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    // A name ending in "." gives an empty extension, which matches no format.
    return lowerCased(fileName.substr(dot + 1));
}

std::optional<Format> byExtension(std::string_view fileName) {
    const auto extension = extensionOf(fileName);
    if (!extension) {
        return std::nullopt;
    }
    const std::string& ext = *extension;
    // With a .txt name the format is settled as CSV, and detect() doesn't look at the content.
    if (ext == "csv" || ext == "tsv" || ext == "txt") {
        return Format::csv;
    }
    if (ext == "svx") {
        return Format::survex;
    }
    if (ext == "th") {
        return Format::therion;
    }
    if (ext == "dat") {
        return Format::compass;
    }
    if (ext == "srv") {
        return Format::walls;
    }
    if (ext == "3d") {
        return Format::survex3d;
    }
    if (ext == "plt") {
        return Format::compassPlot;
    }
    if (ext == "tro") {
        return Format::visualTopo;
    }
    return std::nullopt;
}

/// Runs a reader; a refusal it throws becomes the result's error.
template <class Read> Result readWith(std::string_view fileName, Format format, Read read) {
    try {
        // build() runs inside the try as well, so a refusal it throws is handled like one from the
        // reader.
        return build(fileName, format, read());
    } catch (const SurveyError& e) {
        return e.kept() ? refused(*e.kept(), format)
                        : Result{.error = e.message(), .format = format};
    } catch (const std::exception&) {
        return refused(WarningArg::nested(VizuProfileText::errFormat), format);
    }
}

} // namespace

std::optional<Format> detect(std::string_view fileName, std::string_view text) {
    if (const auto format = byExtension(fileName)) {
        return format;
    }
    // The word tests see only the first 4000 graphemes, in lower case; the two looks() tests get
    // the whole text as it came.
    const std::string head = lowerCased(firstGraphemes(text, 4000));
    if (detail::lineStartWord(head, "*", {"begin", "data", "units", "fix", "equate"})) {
        return Format::survex;
    }
    if (head.find("survey name:") != std::string::npos) {
        return Format::compass;
    }
    if (detail::lineStartWord(head, "", {"centreline", "centerline", "survey"})) {
        return Format::therion;
    }
    if (detail::lineStartWord(head, "#", {"units"})) {
        return Format::walls;
    }
    if (VizuSurveyTro::looks(text)) {
        return Format::visualTopo;
    }
    if (VizuSurveyPlt::looks(text)) {
        return Format::compassPlot;
    }
    // Tried last, since a comma, semicolon or tab can occur in files of the other formats too.
    if (head.find_first_of(",;\t") != std::string::npos) {
        return Format::csv;
    }
    return std::nullopt;
}

Result parse(std::string_view fileName, std::string_view text) {
    if (detail::utf16Length(text) > maxBytes) {
        return sizeRefusal();
    }
    const bool project = extensionOf(fileName) == "wpj";
    // A project file is refused with an explanation of its own. Names with a known extension skip
    // this test and go straight to their reader.
    if (project || !byExtension(fileName)) {
        if (const auto files = detail::wallsProjectFiles(text, project)) {
            return refused(
                WarningArg::nested(VizuProfileText::errWallsProject, {WarningArg::of(*files)}),
                Format::walls);
        }
    }
    const auto format = detect(fileName, text);
    if (!format) {
        return refused(WarningArg::nested(VizuProfileText::errFormat), std::nullopt);
    }
    // Bytes that are no text would become a cave of binary station names.
    if (detail::looksBinary(text)) {
        return refused(WarningArg::nested(VizuProfileText::errFormat), format);
    }
    // Removed before a reader runs, or the mark would stick to the first word of the file.
    if (text.starts_with(byteOrderMark)) {
        text.remove_prefix(byteOrderMark.size());
    }
    switch (*format) {
    case Format::csv:
        // csv() returns a finished result and not a Raw, so it can't go through readWith() and
        // needs its own catch.
        try {
            return csv(fileName, text);
        } catch (const std::exception&) {
            return refused(WarningArg::nested(VizuProfileText::errFormat), Format::csv);
        }
    case Format::survex:
        return readWith(fileName, *format, [&] { return survex(text); });
    case Format::therion:
        return readWith(fileName, *format, [&] { return therion(text); });
    case Format::compass:
        return readWith(fileName, *format, [&] { return compass(text); });
    case Format::walls:
        return readWith(fileName, *format, [&] { return VizuSurveyMore::walls(text); });
    case Format::compassPlot:
        return readWith(fileName, *format, [&] { return VizuSurveyPlt::parse(text); });
    case Format::visualTopo:
        return readWith(fileName, *format, [&] { return VizuSurveyTro::parse(text); });
    // Reached when the name ends in .3d but the content came in as text; parseBytes() has already
    // taken real images by their opening bytes.
    case Format::survex3d:
        return refused(WarningArg::nested(VizuProfileText::errFormat), Format::survex3d);
    }
    return refused(WarningArg::nested(VizuProfileText::errFormat), std::nullopt);
}

Result parseBytes(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > maxBytes) {
        return sizeRefusal();
    }
    // The content decides before the name does, so an image is recognised under any file name.
    if (VizuSurveyMore::isSurvex3d(bytes)) {
        return readWith(fileName, Format::survex3d,
                        [&] { return VizuSurveyMore::survex3d(bytes); });
    }
    return parse(fileName, detail::surveyText(fileName, bytes));
}

} // namespace ostrakel::VizuSurvey
