// The bookkeeping of edits of a built guided plan: recorded answer changes with their code
// texts, the breathing-rate answers, step marks, before/after differences and saved-plan gear.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ostrakel {

struct TreeAnswers;

/// The seven breathing-rate answers, compared and reported as one change.
struct SacAnswers {
    std::optional<double> bottom{};
    std::optional<double> deco{};
    std::optional<double> bottomFactor{};
    std::optional<double> decoFactor{};
    std::optional<double> bottomCalc{};
    std::optional<double> decoCalc{};
    std::optional<double> bailout{};

    static SacAnswers of(const TreeAnswers& answers);
    std::array<std::optional<double>, 7> list() const {
        return {bottom, deco, bottomFactor, decoFactor, bottomCalc, decoCalc, bailout};
    }

    friend bool operator==(const SacAnswers&, const SacAnswers&) = default;
};

/// One recorded change of an answer or of a group of answers that belong together: "from"
/// before the edits, "to" after. Never stored.
struct ProvChange {
    using Num = std::optional<double>;
    using Text = std::optional<std::string>;

    struct Depth {
        double from, to;
        bool operator==(const Depth&) const = default;
    };
    struct Time {
        double from, to;
        bool operator==(const Time&) const = default;
    };
    struct Date {
        std::string from, to;
        bool operator==(const Date&) const = default;
    };
    struct Repetitive {
        bool to;
        bool operator==(const Repetitive&) const = default;
    };
    struct Circuit {
        ProvCircuit from, to;
        bool operator==(const Circuit&) const = default;
    };
    struct Diluent {
        Text from, to;
        bool operator==(const Diluent&) const = default;
    };
    struct Setpoints {
        Num fromLo, fromHi, toLo, toHi;
        bool operator==(const Setpoints&) const = default;
    };
    struct SpDepths {
        Num fromDown, fromUp, toDown, toUp;
        bool operator==(const SpDepths&) const = default;
    };
    struct CcrCylinders {
        Num fromDil, fromO2, fromO2Bar, toDil, toO2, toO2Bar;
        bool operator==(const CcrCylinders&) const = default;
    };
    struct RecGas {
        Text from, to;
        bool operator==(const RecGas&) const = default;
    };
    struct RecCylinder {
        Text from, to;
        bool operator==(const RecCylinder&) const = default;
    };
    struct Gases {
        std::string from, to;
        bool operator==(const Gases&) const = default;
    };
    struct Route {
        Num fromEntry, fromPen, toEntry, toPen;
        bool operator==(const Route&) const = default;
    };
    struct Rule {
        TurnRule from, to;
        bool operator==(const Rule&) const = default;
    };
    struct TurnShare {
        Num from, to;
        bool operator==(const TurnShare&) const = default;
    };
    struct Team {
        bool to;
        bool operator==(const Team&) const = default;
    };
    struct Algorithm {
        std::string from, to;
        bool operator==(const Algorithm&) const = default;
    };
    struct LastStop {
        double from, to;
        bool operator==(const LastStop&) const = default;
    };
    struct Site {
        Text from, to;
        bool operator==(const Site&) const = default;
    };
    struct Sac {
        SacAnswers from, to;
        bool operator==(const Sac&) const = default;
    };
    struct SacRule {
        std::int64_t to;
        bool operator==(const SacRule&) const = default;
    };
    struct Reserve {
        Num from, to;
        bool operator==(const Reserve&) const = default;
    };
    /// The water answer and the altitude, which change the plan like any other answer.
    struct Water {
        Text fromWater;
        Num fromAltitude;
        Text toWater;
        Num toAltitude;
        bool operator==(const Water&) const = default;
    };
    /// The bottom and decompression ppO₂ limits.
    struct PpO2Limits {
        Num fromBottom, fromDeco, toBottom, toDeco;
        bool operator==(const PpO2Limits&) const = default;
    };
    /// The diluent's analysed oxygen and helium, percent.
    struct DiluentAnalysis {
        Num fromO2, fromHe, toO2, toHe;
        bool operator==(const DiluentAnalysis&) const = default;
    };

    using Value = std::variant<Depth, Time, Date, Repetitive, Circuit, Diluent, Setpoints, SpDepths,
                               CcrCylinders, RecGas, RecCylinder, Gases, Route, Rule, TurnShare,
                               Team, Algorithm, LastStop, Site, Sac, SacRule, Reserve, Water,
                               PpO2Limits, DiluentAnalysis>;

    Value value;

    template <class T> ProvChange(T change) : value(std::move(change)) {}

    template <class T> const T* as() const { return std::get_if<T>(&value); }

    /// The code name and its arguments: "DepthChanged(40,45)"; absent values as "-".
    std::string code() const;
    /// A whole number without decimals ("30", "-0" as "0"); any other number, and a whole one
    /// beyond the 64-bit range or not finite, in its shortest decimal text ("0.7", "nan").
    static std::string fmt(double number);

    friend bool operator==(const ProvChange&, const ProvChange&) = default;
};

enum class EditMark { none, edited, stale };

template <> struct RawEnum<EditMark> {
    static constexpr std::array cases{
        std::pair{EditMark::none, std::string_view{"none"}},
        std::pair{EditMark::edited, std::string_view{"edited"}},
        std::pair{EditMark::stale, std::string_view{"stale"}},
    };
    static constexpr bool enumerable = true;
};

struct PlanDiff {
    PlanSummary before;
    PlanSummary after;
    std::vector<ProvChange> changes;

    friend bool operator==(const PlanDiff&, const PlanDiff&) = default;
};

struct RecalcResult {
    ModeTree tree;
    PlanDiff diff;

    friend bool operator==(const RecalcResult&, const RecalcResult&) = default;
};

/// A saved plan and the equipment cylinders it uses.
struct SavedPlanGear {
    std::string planId;
    std::set<std::string> cylinderIds;

    friend bool operator==(const SavedPlanGear&, const SavedPlanGear&) = default;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::SacAnswers> {
    std::size_t operator()(const ostrakel::SacAnswers& sac) const noexcept;
};
template <> struct std::hash<ostrakel::ProvChange> {
    std::size_t operator()(const ostrakel::ProvChange& change) const noexcept;
};
template <> struct std::hash<ostrakel::SavedPlanGear> {
    std::size_t operator()(const ostrakel::SavedPlanGear& gear) const noexcept;
};
