// Import of cave survey files: formats, the shots every reader produces, and the import result.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ostrakel::VizuSurvey {

/// Largest input: bytes for `parseBytes`, UTF-16 code units for `parse`.
inline constexpr std::size_t maxBytes = 2'000'000;
inline constexpr double feet = 0.3048; ///< metres per foot

// What one import may hold, so that a few megabytes of input never need gigabytes: survey
// blocks nested deeper, a station name longer, or all names together larger refuse the file.
inline constexpr std::size_t maxPrefixDepth = 256;
inline constexpr std::size_t maxNameBytes = 4096;
inline constexpr std::size_t maxTotalNameBytes = 32u * 1024u * 1024u;

enum class Format { csv, survex, therion, compass, walls, survex3d, compassPlot, visualTopo };

/// One shot between two named stations, in metres and degrees: compass clockwise from north,
/// clino positive up, depths positive down, `depthChange` = to depth − from depth.
struct Shot {
    std::string from{};
    std::string to{};
    double tape = 0;
    std::optional<double> compass{};
    std::optional<double> clino{};
    std::optional<double> fromDepth{};
    std::optional<double> toDepth{};
    std::optional<double> depthChange{};
    bool surface = false; ///< surveyed above ground: joins the network, is never swum

    bool operator==(const Shot&) const = default;
};

/// A station fixed at a position: x east, y north, z up, metres.
struct Fix {
    std::string name;
    double x = 0;
    double y = 0;
    double z = 0;

    bool operator==(const Fix&) const = default;
};

/// What a reader fills while it reads and the network builder turns into a profile.
class Raw {
public:
    std::vector<Shot> shots;
    std::vector<Fix> fixes;
    std::vector<std::string> entrances;
    std::vector<std::pair<std::string, std::string>> equates; ///< names of one station
    std::string name;
    std::string date;
    std::int64_t skipped = 0; ///< data lines or shots read and set aside

    /// Appends an entrance unless it is already listed.
    void entrance(const std::string& station);
    /// Replaces the coordinates of the station's fix in place, or appends one.
    void fix(const std::string& station, double x, double y, double z);

private:
    // Indexes catch up with entries appended directly, so look-ups never scan the lists.
    std::unordered_set<std::string> entranceIndex_;
    std::size_t entrancesIndexed_ = 0;
    std::unordered_map<std::string, std::size_t> fixIndex_;
    std::size_t fixesIndexed_ = 0;
};

/// The answer of every import: a profile, or why there is none.
struct Result {
    std::optional<VizuProfile> profile{};
    std::optional<std::string> error{};
    /// `error` kept as a catalogue text with its arguments, to be read in another language.
    std::optional<WarningArg> errorKept{};
    std::optional<Format> format{}; ///< absent when too large or not recognised
    std::int64_t shots = 0;         ///< the shots the profile was made of
    std::int64_t skipped = 0;       ///< what was read and set aside, left-out shots included
    /// Shots, and the separate parts they form, that join neither the entrance nor a fixed
    /// station: they have no place in the cave and are left out of the profile.
    std::int64_t leftOutShots = 0;
    std::int64_t leftOutParts = 0;
};

/// A reader refuses a file; `message` is the text to show.
class SurveyError : public Error {
public:
    explicit SurveyError(std::string message) : Error(message), message_(std::move(message)) {}
    /// A catalogue text kept with its arguments; `message` is it as it reads now.
    explicit SurveyError(WarningArg kept) : SurveyError(kept.shownText()) {
        kept_ = std::move(kept);
    }
    const std::string& message() const { return message_; }
    const std::optional<WarningArg>& kept() const { return kept_; }

private:
    std::string message_;
    std::optional<WarningArg> kept_;
};

/// Imports a survey file's text; never throws.
Result parse(std::string_view fileName, std::string_view text);
/// Imports a survey file's bytes: a Survex 3D image, else text decoded as UTF-8 or, when that
/// fails anywhere, as ISO Latin-1. Never throws.
Result parseBytes(std::string_view fileName, std::span<const std::uint8_t> bytes);
/// The format by the file name's extension, else by the content of the text's head.
std::optional<Format> detect(std::string_view fileName, std::string_view text);
/// Merges equated names, places the stations from a root and makes the validated profile.
/// Parts of the network joined to no entrance and no fixed station are left out and counted.
Result build(std::string_view fileName, Format format, const Raw& raw);
/// What an import that made a profile tells the diver: stations, shots and skipped lines, and
/// any parts left out.
std::string importMessage(const Result& result);

/// Survex text; throws `SurveyError` on an include command or when the budget runs out.
Raw survex(std::string_view text);
/// Therion centreline text; throws `SurveyError` only when the budget runs out.
Raw therion(std::string_view text);
/// Compass survey data.
Raw compass(std::string_view text);

// Shared text operations of the readers.

/// Pieces between white space and line breaks, empty pieces dropped.
std::vector<std::string> words(std::string_view text);
/// Trimmed, "," read as ".", decimal; nothing when absent, unreadable or not finite.
std::optional<double> num(std::optional<std::string_view> text);
/// The text before its last "."; the whole text without one.
std::string beforeLastDot(std::string_view text);
/// "-", ".", ".." and the empty name: the unnamed far end of a splay shot.
bool isSplay(std::string_view name);

/// The role of a column header ("from", "tape", "depth", ...) and whether it declares feet.
struct Key {
    std::optional<std::string_view> role;
    bool feet = false;
};
Key key(std::string_view header);
/// The feature kind a word names, if any; never `note`.
std::optional<VizuFeatureKind> featureOf(std::string_view word);

/// Column roles and the header words that name them, in look-up order.
struct Synonym {
    std::string_view role;
    std::span<const std::string_view> words;
};
std::span<const Synonym> synonyms();

} // namespace ostrakel::VizuSurvey

namespace ostrakel {

template <> struct RawEnum<VizuSurvey::Format> {
    static constexpr std::array cases{
        std::pair{VizuSurvey::Format::csv, std::string_view{"csv"}},
        std::pair{VizuSurvey::Format::survex, std::string_view{"survex"}},
        std::pair{VizuSurvey::Format::therion, std::string_view{"therion"}},
        std::pair{VizuSurvey::Format::compass, std::string_view{"compass"}},
        std::pair{VizuSurvey::Format::walls, std::string_view{"walls"}},
        std::pair{VizuSurvey::Format::survex3d, std::string_view{"survex3d"}},
        std::pair{VizuSurvey::Format::compassPlot, std::string_view{"compassPlot"}},
        std::pair{VizuSurvey::Format::visualTopo, std::string_view{"visualTopo"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
