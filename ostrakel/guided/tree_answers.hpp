// The answers of one guided-planner mode: hand-entered gas rows, the memory of each gas-step
// branch and the 43 answers themselves, with their equality, hashing and stored form.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// One row of cylinders typed in the gas step's manual branch.
struct ManualGas {
    static constexpr std::string_view roleBottom = "bottom";
    static constexpr std::string_view roleDeco = "deco";
    static constexpr std::string_view roleStage = "stage";
    /// The water volume one cylinder of a row may have, litres: its field takes no other, and
    /// the plan is not made with one outside.
    static constexpr double minVolumeL = 0.5;
    static constexpr double maxVolumeL = 30;

    std::string gas; ///< gas text as typed
    std::optional<double> switchDepth{};
    std::optional<double> volumeL{};
    std::int64_t count = 1;
    std::optional<double> startBar{};
    std::optional<std::string> role{}; ///< "bottom", "deco", "stage" or absent
    std::optional<double> analysisO2{};
    std::optional<double> analysisHe{};

    /// Without a role: no switch depth. With one: "bottom" or "stage" exactly.
    bool isBottom() const;
    bool isStage() const { return role && *role == roleStage; }
    /// The fill typed, else the default fill of the current unit system (200 bar, 3000 psi):
    /// the figure the empty field shows is the one planned.
    double fillBar() const;
    /// One cylinder's volume as its field shows it: litres, or in imperial units the whole cubic
    /// feet of gas it holds at `fillBar()`.
    double shownVolume(double litres) const;
    /// `volumeL` is absent, or, compared as its field shows it, one cylinder of a row may have
    /// it; a not-a-number volume never fits.
    bool volumeFits() const;

    /// Reals compare as numbers, so a not-a-number value equals nothing.
    friend bool operator==(const ManualGas&, const ManualGas&) = default;
};

/// What the gas step remembers of one branch.
struct BranchMemory {
    bool seen = false;
    CalcPick calcPick = CalcPick::optimal;
    /// The diver took `calcPick` from the cards; until then the pick is the planner's own and
    /// follows the cards' check.
    bool calcPicked = false;
    std::optional<std::vector<ManualGas>> manual{}; ///< absent until rows were entered
    std::optional<std::string> lastPlanId{};        ///< absent: the mode's most recent plan

    friend bool operator==(const BranchMemory&, const BranchMemory&) = default;
};

using BranchMap = std::map<GasBranch, BranchMemory>;

struct TreeAnswers {
    double depth;
    double time;
    std::string diveDate = "today";
    bool repetitive = false;
    ProvCircuit circuit = ProvCircuit::oc;
    TurnRule gasRule = TurnRule::thirds;
    std::optional<std::string> diluent{};
    std::optional<double> diluentO2{}; ///< never stored
    std::optional<double> diluentHe{}; ///< never stored
    std::optional<double> setpointLow{};
    std::optional<double> setpointHigh{};
    std::optional<std::string> recGas{};
    std::optional<std::string> recCylinder{};
    std::int64_t gfLow = 30;
    std::int64_t gfHigh = 70;
    std::string algorithm = "zhl";
    double lastStop = 6.0;
    std::optional<std::string> site{};
    bool teamOn = false;
    std::optional<GasBranch> branch{};
    BranchMap branches = defaultBranches();
    bool routeOn = false;
    std::optional<double> routeEntry{};
    std::optional<double> routePenetration{};
    std::optional<double> turnFraction{};
    std::optional<std::string> water{};
    std::optional<double> altitudeM{};
    std::optional<double> sacBottom{};
    std::optional<double> sacDeco{};
    std::optional<double> spDescentDepth{};
    std::optional<double> spAscentDepth{};
    std::optional<double> diluentVolumeL{};
    std::optional<double> o2VolumeL{};
    std::optional<double> o2Bar{};
    std::vector<std::string> keptAdvice{};
    std::optional<double> ppO2Bottom{};
    std::optional<double> ppO2Deco{};
    std::optional<double> sacBottomFactor{};
    std::optional<double> sacDecoFactor{};
    std::optional<double> sacBottomCalc{};
    std::optional<double> sacDecoCalc{};
    std::optional<double> reserveBar{};
    std::optional<double> bailoutSac{};

    TreeAnswers(double depth_, double time_, std::optional<std::string> diluent_ = std::nullopt,
                std::optional<double> setpointLow_ = std::nullopt,
                std::optional<double> setpointHigh_ = std::nullopt,
                std::optional<std::string> recGas_ = std::nullopt,
                std::optional<std::string> recCylinder_ = std::nullopt);

    /// The three branches, each with a default memory.
    static BranchMap defaultBranches();

    /// The stored memory of `branch`, else a default one.
    BranchMemory memory(GasBranch which) const;
    /// A copy whose memory of `branch` is `change(memory(branch))`; the entry is always written.
    template <class F> TreeAnswers withMemory(GasBranch which, F&& change) const {
        TreeAnswers copy = *this;
        copy.branches[which] = change(memory(which));
        return copy;
    }

    std::optional<double> effectiveEntry() const {
        return routeOn ? routeEntry : std::optional<double>{};
    }
    std::optional<double> effectivePenetration() const {
        return routeOn ? routePenetration : std::optional<double>{};
    }

    friend bool operator==(const TreeAnswers&, const TreeAnswers&) = default;
};

/// The stored forms. Writing throws `EncodingError` on a number that is not finite; reading
/// throws `DecodingError` naming the path of the first bad key.
nlohmann::json toJson(const ManualGas& row);
nlohmann::json toJson(const BranchMemory& memory);
nlohmann::json toJson(const TreeAnswers& answers);
ManualGas fromJson(const nlohmann::json& json, std::type_identity<ManualGas>);
BranchMemory fromJson(const nlohmann::json& json, std::type_identity<BranchMemory>);
/// `diluentO2` and `diluentHe` read absent: they are never written.
TreeAnswers fromJson(const nlohmann::json& json, std::type_identity<TreeAnswers>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::ManualGas> {
    std::size_t operator()(const ostrakel::ManualGas& row) const noexcept;
};
template <> struct std::hash<ostrakel::BranchMemory> {
    std::size_t operator()(const ostrakel::BranchMemory& memory) const noexcept;
};
template <> struct std::hash<ostrakel::TreeAnswers> {
    std::size_t operator()(const ostrakel::TreeAnswers& answers) const noexcept;
};
