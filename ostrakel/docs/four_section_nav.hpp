// The model of the main window's section navigation: sections and their anchors, the section of
// a page, the new-plan chooser, the log's comparison note, site-name tests and its texts.
#pragma once

#include "ostrakel/text/built_in_table.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrakel {

class Settings;

namespace FourSectionNav {

/// User-defaults key of the switch; the navigation is on while the key is absent.
inline constexpr std::string_view defaultsKey = "fourSectionNav";

bool isEnabled(const Settings& defaults);
/// `flag`, or on when absent.
bool isEnabled(std::optional<bool> flag);

enum class Section { plan, log, atlas, trips, more };

inline constexpr std::array<Section, 5> sections = {Section::plan, Section::log, Section::atlas,
                                                    Section::trips, Section::more};

/// The accessibility anchor of a section ("nav.plan", ...).
std::string_view anchor(Section section);

inline constexpr std::string_view anchorBar = "nav.sections";
inline constexpr std::string_view anchorPlanHome = "nav.plan.home";
inline constexpr std::string_view anchorCreate = "nav.plan.create";
inline constexpr std::string_view anchorCond = "nav.new.cond";
inline constexpr std::string_view anchorRig = "nav.new.rig";
inline constexpr std::string_view anchorNdl = "nav.new.ndl";
inline constexpr std::string_view anchorCompare = "nav.log.compare";
inline constexpr std::string_view anchorMore = "nav.more";

/// The section a page identifier belongs to (exact, case-sensitive); none for other pages.
std::optional<Section> section(std::string_view page);

enum class Conditions { openWater, vizu };
enum class Rig { openCircuit, rebreather };

/// The new-plan choice: conditions first, then, for open water, the rig.
struct Chooser {
    enum class Destination { openCircuit, rebreather, vizu };

    std::optional<Conditions> conditions{};
    std::optional<Rig> rig{};

    /// Choosing cave conditions clears the rig.
    void choose(Conditions chosen);
    /// Taken only while the conditions are open water.
    void choose(Rig chosen);

    bool asksRig() const;
    bool showsVizuNote() const;
    bool showsShortNdl() const;
    std::optional<Destination> destination() const;

    friend bool operator==(const Chooser&, const Chooser&) = default;
};

/// Why a logged dive cannot be compared with its plan.
enum class CompareNote { openWater, vizuNeedsProfile };

/// The table identifier of a note's text.
std::string_view textId(CompareNote note);
/// `openWater` for an open-water dive; for a cave dive `vizuNeedsProfile` without a recorded
/// profile, none with one.
std::optional<CompareNote> compareNote(bool isVizu, bool hasProfile);

/// A cave dive: its plan is a cave plan, its site name has a cave word and no open-water words,
/// or the name is one of the diver's own cave sites (blanks trimmed, any case).
bool isVizuDive(std::string_view site, bool linkedPlanIsVizu,
                std::span<const std::string> ownVizuSiteNames);
/// The text names open water ("OW", "open water", "open-water", "открытая вода").
bool saysOpenWater(std::string_view text);

inline constexpr std::array<std::string_view, 6> languages = {"ru", "en", "de",
                                                              "es", "zh", "zh-Hant"};

/// The navigation's texts in the six interface languages, built once.
const BuiltInTable& table();
/// The text of `id` in `language`, else English, else `id`.
std::string text(std::string_view id, std::string_view language);
/// `text` with every "{0}" replaced by `argument`.
std::string text(std::string_view id, std::string_view argument, std::string_view language);
/// The gas-shortage line with the cylinder word in the right grammatical number.
std::string shortage(std::string_view name, std::int64_t count, std::string_view language);
std::string ndlOver(std::string_view depth, std::string_view time, std::string_view language);
std::string ndlExceeded(std::int64_t dive, std::string_view depth, std::int64_t limit,
                        std::int64_t entered, std::string_view language);
std::string title(Section section, std::string_view language);

} // namespace FourSectionNav

template <> struct RawEnum<FourSectionNav::Section> {
    static constexpr std::array cases{
        std::pair{FourSectionNav::Section::plan, std::string_view{"plan"}},
        std::pair{FourSectionNav::Section::log, std::string_view{"log"}},
        std::pair{FourSectionNav::Section::atlas, std::string_view{"atlas"}},
        std::pair{FourSectionNav::Section::trips, std::string_view{"trips"}},
        std::pair{FourSectionNav::Section::more, std::string_view{"more"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
