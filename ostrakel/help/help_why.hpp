// Why-chains: the ranked reasons behind a plan or cave result.
#pragma once

#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/help/help_text.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace HelpWhy {

/// What a reason is about. Plan chains use `error`, `gasShort` to `warning`; the others belong
/// to cave chains.
enum class Kind {
    error,
    demo,
    pending,
    danger,
    ruleTurn,
    rockBottom,
    allGas,
    noReturn,
    pnr,
    target,
    empty,
    belowReserve,
    stageOver,
    tight,
    ok,
    ccrRange,
    ccrOk,
    oog,
    lostStage,
    gasShort,
    gasBelow,
    gasOk,
    cns,
    otu,
    ppo2,
    end,
    decoRec,
    ndl,
    deco,
    warning
};

/// One reason, worded in the interface language, with the help parameters that drive it.
struct Item {
    Kind kind;
    std::string text;
    std::vector<std::string> params;
    VizuVerdict::Level level;

    bool operator==(const Item&) const = default;
};

struct Chain {
    VizuVerdict::Level level;
    bool gated = false;                    ///< cave chains: the verdict is held back
    std::optional<std::string> headline{}; ///< cave chains only
    std::vector<Item> items{};             ///< most serious first
    bool vizu = false;                     ///< a cave chain: its words are the cave planner's

    /// The reason that limits the result most; null for an empty chain.
    const Item* limit() const { return items.empty() ? nullptr : &items.front(); }
    std::string word(VizuVerdict::Level level) const;
    /// One display line per item in `language`.
    std::vector<std::string> lines(std::string_view language) const;

    bool operator==(const Chain&) const = default;
};

/// The item's text, followed when it has parameters by ". " and "ui.drivers" with their
/// titles, in `language`.
std::string line(const Item& item, std::string_view language);

/// The verdict word of a level: the cave planner's for cave chains, else the help text
/// "why.level_" + the level's name.
std::string word(VizuVerdict::Level level, bool cave);

/// The chain of a plan result in `mode` (absent: the plan's own), with the reasons of its
/// bailout variant when the caller has one.
Chain plan(const PlanInput& input, const PlanResult& result,
           std::optional<HelpText::Mode> mode = std::nullopt, const PlanResult* bailout = nullptr);

/// The chain of a cave calculation.
Chain vizu(const Vizu::VizuResult& result);

} // namespace HelpWhy

template <> struct RawEnum<HelpWhy::Kind> {
    static constexpr std::array cases{
        std::pair{HelpWhy::Kind::error, std::string_view{"error"}},
        std::pair{HelpWhy::Kind::demo, std::string_view{"demo"}},
        std::pair{HelpWhy::Kind::pending, std::string_view{"pending"}},
        std::pair{HelpWhy::Kind::danger, std::string_view{"danger"}},
        std::pair{HelpWhy::Kind::ruleTurn, std::string_view{"ruleTurn"}},
        std::pair{HelpWhy::Kind::rockBottom, std::string_view{"rockBottom"}},
        std::pair{HelpWhy::Kind::allGas, std::string_view{"allGas"}},
        std::pair{HelpWhy::Kind::noReturn, std::string_view{"noReturn"}},
        std::pair{HelpWhy::Kind::pnr, std::string_view{"pnr"}},
        std::pair{HelpWhy::Kind::target, std::string_view{"target"}},
        std::pair{HelpWhy::Kind::empty, std::string_view{"empty"}},
        std::pair{HelpWhy::Kind::belowReserve, std::string_view{"belowReserve"}},
        std::pair{HelpWhy::Kind::stageOver, std::string_view{"stageOver"}},
        std::pair{HelpWhy::Kind::tight, std::string_view{"tight"}},
        std::pair{HelpWhy::Kind::ok, std::string_view{"ok"}},
        std::pair{HelpWhy::Kind::ccrRange, std::string_view{"ccrRange"}},
        std::pair{HelpWhy::Kind::ccrOk, std::string_view{"ccrOk"}},
        std::pair{HelpWhy::Kind::oog, std::string_view{"oog"}},
        std::pair{HelpWhy::Kind::lostStage, std::string_view{"lostStage"}},
        std::pair{HelpWhy::Kind::gasShort, std::string_view{"gasShort"}},
        std::pair{HelpWhy::Kind::gasBelow, std::string_view{"gasBelow"}},
        std::pair{HelpWhy::Kind::gasOk, std::string_view{"gasOk"}},
        std::pair{HelpWhy::Kind::cns, std::string_view{"cns"}},
        std::pair{HelpWhy::Kind::otu, std::string_view{"otu"}},
        std::pair{HelpWhy::Kind::ppo2, std::string_view{"ppo2"}},
        std::pair{HelpWhy::Kind::end, std::string_view{"end"}},
        std::pair{HelpWhy::Kind::decoRec, std::string_view{"decoRec"}},
        std::pair{HelpWhy::Kind::ndl, std::string_view{"ndl"}},
        std::pair{HelpWhy::Kind::deco, std::string_view{"deco"}},
        std::pair{HelpWhy::Kind::warning, std::string_view{"warning"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
