// The first-run seed and the guided planner's cylinder labels.
#include "ostrakel/guided/onboarding_seed.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace OnboardingSeed {

namespace {

// Turns questionnaire answers into certification cards, a bottom gas, an equipment kit and
// breathing rates, and gives the guided planner's cylinders their short names. The kit is where
// most of it meets: the main cylinder sets the volumes, the training tags set the bottom gas, the
// stage count adds further cylinders, and a sample plan supplies the remaining settings before the
// kit is captured. Volumes and fills are metric, but they follow the current unit system, so the
// same answers can give different kits. The labels do not depend on the answers: they are built in
// cylinder order and then keyed by position.
std::vector<Gas> stageGases(std::int64_t count) {
    std::vector<Gas> gases;
    // The second stage is oxygen and the others nitrox 50: a count of 3 gives 50, oxygen, 50. Zero
    // or a negative count gives an empty list, and a count above maxStages is cut to it.
    for (std::int64_t i = 0; i < std::min(count, maxStages); ++i) {
        gases.push_back(i == 1 ? Gas::oxygen : Gas::nitrox(50));
    }
    return gases;
}

Cylinder newCylinder(const Gas& gas, GasRole role, double volume) {
    // The random id keeps two cylinders of the same gas and size apart, as in a sidemount pair.
    return Cylinder(Uuid::random(), gas, role, volume,
                    Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure), true);
}

/// The water volume that holds the size the choice names: an imperial diver picks "88 cu ft",
/// so each cylinder holds 88 cu ft at the fill, and a twin of them twice that, not 175.
double namedLitres(double litres) {
    if (!Units::isImperial()) {
        return litres;
    }
    const double fill = Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure);
    // Rounds the content to whole cubic feet, then works back to the volume. With a fill of 206.8
    // bar, for example, 12 L hold 12 × 206.8 / 28.32 = 87.6 cu ft, rounded to 88, and 88 × 28.32 /
    // 206.8 gives 12.05 L.
    return roundHalfAway(litres * fill / Units::litresPerCubicFoot) * Units::litresPerCubicFoot /
           fill;
}

bool picked(const OnboardingAnswers& a, std::string_view item) {
    return std::find(a.training.begin(), a.training.end(), item) != a.training.end();
}

} // namespace

std::optional<std::string> levelKey(std::string_view item, const OnboardingAnswers& answers) {
    // Settled before the table is searched, so the level in the table's "aow" row is not used; a
    // missing open-water level counts as "ow".
    if (item == "aow") {
        return answers.owLevel && *answers.owLevel == "aow" ? "aow" : "ow";
    }
    for (const auto& [name, level] : levelOf) {
        if (name == item) {
            return std::string(level);
        }
    }
    return std::nullopt;
}

std::vector<DiverCertification>
certifications(const OnboardingAnswers& answers,
               const std::function<std::string(std::string_view)>& levelName,
               std::string_view notes, Date now) {
    std::vector<DiverCertification> cards;
    // Walking the table instead of the answers fixes the card order and means that a repeated or
    // unknown training tag adds no card.
    for (const auto& [item, level] : levelOf) {
        if (!picked(answers, item)) {
            continue;
        }
        // The dereference relies on the item coming from levelOf: levelKey returns nothing only
        // for items outside that table.
        const auto key = *levelKey(item, answers);
        DiverCertification card;
        card.agency = CertificationAgency::other;
        // Without a name function the key itself becomes the shown level; levelOverride holds the
        // key in both cases.
        card.level = levelName ? levelName(key) : key;
        card.levelOverride = key;
        card.notes = std::string(notes);
        card.createdAt = now;
        card.updatedAt = now;
        cards.push_back(std::move(card));
    }
    return cards;
}

Gas bottomGas(const OnboardingAnswers& answers) {
    if (picked(answers, "tx")) {
        return Gas::trimix(21, 35);
    }
    if (picked(answers, "nx") || picked(answers, "deco")) {
        return Gas::nitrox(32);
    }
    return Gas::air;
}

Gas bottomGas(const OnboardingAnswers& answers, double depthM, const PlanSettings& settings,
              const DiveEnvironment& env) {
    const bool trimix = picked(answers, "tx");
    // Trimix training implies nitrox training here, so a trimix diver still gets nitrox on a dive
    // that needs no helium.
    const bool nitrox = trimix || picked(answers, "nx") || picked(answers, "deco");
    const auto mix =
        GasSelection::bottomMix(GasSelectionMode::agency, depthM, 0, settings, env, std::nullopt);
    // When no mix can be computed for the depth, the choice falls back to training alone.
    if (!mix) {
        return bottomGas(answers);
    }
    // Less than half a percent of helium counts as none. An untrained helium mix keeps only its
    // oxygen share, and only if that is richer than air: with nitrox training 18/45 becomes air.
    if (mix->fHe < 0.005 || !trimix) {
        return nitrox && mix->fO2 > Gas::air.fO2 + 1e-9 ? Gas(mix->fO2, 0) : Gas::air;
    }
    // The mix the training is named for, wherever it is as good as the computed one.
    const Gas standard = Gas::trimix(21, 35);
    const double pressure = env.pressureAtDepth(depthM);
    // If oxygen counts as narcotic, everything but helium does: at 6 bar 21/35 gives 0.65 × 6 =
    // 3.9 bar. Otherwise nitrogen is scaled to the air pressure with the same nitrogen, about 0.44
    // × 6 / 0.79 = 3.34 bar. Either figure is then held against the ambient pressure at the END
    // limit.
    const double narcotic = settings.o2Narcotic ? (1 - standard.fHe) * pressure
                                                : standard.fN2() * pressure / Gas::air.fN2();
    const bool fits =
        pressure * standard.fO2 <= GasSelection::agencyPpO2(depthM, 0, settings) + 1e-9 &&
        narcotic <= env.pressureAtDepth(settings.endLimit) + 1e-9;
    return fits ? standard : *mix;
}

std::optional<EquipmentKit> kit(const OnboardingAnswers& answers, std::string_view name,
                                std::optional<ProvMode> mode) {
    if (!answers.mainCylinder) {
        return std::nullopt;
    }
    const auto stages = stageGases(answers.stages.value_or(0));
    const auto& main = *answers.mainCylinder;
    if (main == "ccr") {
        auto plan = PlanInput::sampleCCR();
        const auto diluent =
            std::find_if(plan.cylinders.begin(), plan.cylinders.end(),
                         [](const Cylinder& c) { return c.role == GasRole::diluent; });
        if (diluent == plan.cylinders.end()) {
            return std::nullopt;
        }
        // Only the diluent survives from the sample plan. Two stages give four cylinders: diluent,
        // 21/35, nitrox 50 and oxygen, the last three all as bailout.
        std::vector<Cylinder> cylinders{*diluent};
        cylinders.push_back(newCylinder(Gas::trimix(21, 35), GasRole::bailout, 11.1));
        for (const auto& gas : stages) {
            cylinders.push_back(newCylinder(gas, GasRole::bailout, 11.1));
        }
        plan.name = std::string(name);
        plan.cylinders = std::move(cylinders);
        return EquipmentKit::captured(plan);
    }
    std::vector<double> volumes;
    if (main == "single12") {
        volumes = {namedLitres(12)};
    } else if (main == "single15") {
        volumes = {namedLitres(15)};
    } else if (main == "twin") {
        // A twin is one cylinder of double volume, while sidemount below is two separate ones.
        // Doubling comes after namedLitres so that each half is rounded to its named size.
        volumes = {2 * namedLitres(12)};
    } else if (main == "sm") {
        volumes = {namedLitres(11.1), namedLitres(11.1)};
    } else {
        return std::nullopt;
    }
    auto plan = PlanInput::sampleTech();
    plan.name = std::string(name);
    plan.settings.ocConfiguration =
        main == "sm" ? EquipmentConfiguration::sidemount : EquipmentConfiguration::backmount;
    plan.settings.mode = BreathingMode::oc;
    std::vector<Cylinder> cylinders;
    // The sample plan's settings and environment decide the gas limits here, so they must be in
    // place before this call. Without a mode there is no depth to plan for, and training alone
    // decides.
    const auto gas =
        mode ? bottomGas(answers, Duzedurid::defaultAnswers(*mode).depth, plan.settings, plan.env)
             : bottomGas(answers);
    for (const double volume : volumes) {
        cylinders.push_back(newCylinder(gas, GasRole::bottom, volume));
    }
    for (const auto& stage : stages) {
        cylinders.push_back(newCylinder(stage, GasRole::deco, 11.1));
    }
    plan.cylinders = std::move(cylinders);
    return EquipmentKit::captured(plan);
}

std::optional<std::pair<double, double>> sac(const OnboardingAnswers& answers) {
    if (!answers.sac) {
        return std::nullopt;
    }
    if (*answers.sac == "def") {
        return std::pair{20.0, 15.0};
    }
    if (*answers.sac != "own") {
        return std::nullopt;
    }
    const auto inRange = [](const std::optional<double>& v) { return v && *v >= 5 && *v <= 60; };
    // The bottom rate is required, but a missing or out-of-range deco rate falls back to it: 18
    // with 70 gives 18 and 18. A NaN fails both comparisons and counts as out of range.
    if (!inRange(answers.sacBottom)) {
        return std::nullopt;
    }
    const double bottom = *answers.sacBottom;
    return std::pair{bottom, inRange(answers.sacDeco) ? *answers.sacDeco : bottom};
}

} // namespace OnboardingSeed

namespace CylinderLabels {

std::string label(const Cylinder& cylinder) {
    return SetName::withGas(GasWords::shown(cylinder.gas.name()), cylinder);
}

std::vector<std::string> names(const std::vector<Cylinder>& cylinders, bool ccr) {
    std::vector<std::string> texts;
    texts.reserve(cylinders.size());
    for (const auto& c : cylinders) {
        const auto name = GasWords::shown(c.gas.name());
        const auto gas = ccr && c.role == GasRole::diluent ? I18n::text(336, name) : name;
        texts.push_back(SetName::withGas(gas, c));
    }
    // Totals are counted over the unnumbered texts first, so that the first of several equal names
    // also gets a number.
    std::map<std::string, int> total;
    for (const auto& t : texts) {
        ++total[t];
    }
    std::map<std::string, int> seen;
    for (auto& t : texts) {
        if (total[t] > 1) {
            // The counter is read before the suffix is added, since the text itself is the map
            // key. Three equal names become (1), (2) and (3); a name that occurs once stays bare.
            const int n = ++seen[t];
            t += " (" + std::to_string(n) + ")";
        }
    }
    return texts;
}

std::map<std::string, std::string, std::less<>> of(const ModeTree& tree, const PlanInput& input) {
    const bool ccr = input.settings.mode == BreathingMode::ccr;
    const auto list = names(input.cylinders, ccr);
    std::map<std::string, std::string, std::less<>> keyed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index is the position in input.cylinders, which names() preserves: "duzedurid-c1" is
        // the second cylinder. The recreational key has no index.
        keyed[tree.mode == ProvMode::rec ? std::string("duzedurid-rec")
                                         : "duzedurid-c" + std::to_string(i)] = list[i];
    }
    if (ccr) {
        // The loop oxygen is kept in the settings as a size and a fill, so a temporary cylinder
        // with a nil id is built just to obtain its set name.
        const Cylinder loop(Uuid{}, Gas::oxygen, GasRole::deco, input.settings.ccrO2CylinderL,
                            input.settings.ccrO2CylinderBar, true);
        keyed["#-1"] = SetName::withGas(I18n::text(142), loop);
    }
    return keyed;
}

} // namespace CylinderLabels

} // namespace ostrakel
