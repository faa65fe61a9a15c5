// The recreational planner's inputs: one gas, one cylinder and a short series of dives.
#include "trevanor/state/rec_state.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace trevanor {

using ostrakel::DecodingError;

namespace {

// Returns null only when the key is absent; a member written as JSON null gives a pointer to that
// null value, which callers test for themselves. The pointer leads into `object` and lives no
// longer than it.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// `[[noreturn]]` is what lets `integer` end on this call without a return value.
[[noreturn]] void wrongKind(const char* key) {
    throw DecodingError(std::string("rec.json: \"") + key + "\" is not of its kind");
}

// Whole and fractional numbers both pass, so 18 and 18.0 read the same, but the string "18"
// throws.
double number(const nlohmann::json& value, const char* key) {
    if (!value.is_number()) {
        wrongKind(key);
    }
    return value.get<double>();
}

std::int64_t integer(const nlohmann::json& value, const char* key) {
    if (value.is_number_integer()) {
        // The library keeps non-negative integers as unsigned. One above the signed maximum would
        // turn negative in the conversion below, so it is refused first.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            wrongKind(key);
        }
        return value.get<std::int64_t>();
    }
    // A whole number written with a fraction ("70.0") still reads as that integer.
    if (value.is_number_float()) {
        const double x = value.get<double>();
        // 70.0 gives 70, while 70.5 is refused. The bound lies just under 2^53 (about 9.007e15),
        // up to which a double holds every whole number exactly, and it keeps the cast in range.
        if (std::isfinite(x) && x == std::trunc(x) && std::abs(x) < 9.0e15) {
            return static_cast<std::int64_t>(x);
        }
    }
    wrongKind(key);
}

// An absent key leaves `out` untouched, so the default already in the field stands. A JSON null
// counts as present and goes to `read`, and the readers used here refuse it.
template <class T, class Read>
void readIfPresent(const nlohmann::json& object, const char* key, T& out, Read read) {
    if (const nlohmann::json* value = member(object, key)) {
        out = read(*value, key);
    }
}

// Unlike `number`, this never throws for a bad value: a wrong kind or a value out of range reads
// as unset. The limits themselves count, so 0.5 and 4.0 are kept and 0.49 is dropped.
std::optional<double> factor(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    const double x = value->get<double>();
    if (!std::isfinite(x) || x < RecState::minFactor || x > RecState::maxFactor) {
        return std::nullopt;
    }
    return x;
}

// All four members must be there; the defaults of `RecDive` never fill in for one, unlike the
// members of the series itself.
RecDive diveFromJson(const nlohmann::json& value) {
    if (!value.is_object()) {
        throw DecodingError("rec.json: a dive is not an object");
    }
    const auto required = [&](const char* key) -> const nlohmann::json& {
        const nlohmann::json* found = member(value, key);
        if (!found) {
            throw DecodingError(std::string("rec.json: a dive lacks \"") + key + "\"");
        }
        return *found;
    };
    RecDive dive;
    // An id that is not a string becomes an empty optional, so it ends in the same `DecodingError`
    // as text that does not parse. Calling `get<std::string>` on it would throw the JSON library's
    // own exception instead.
    const nlohmann::json& id = required("id");
    const auto parsed = id.is_string() ? ostrakel::Uuid::parse(id.get<std::string>())
                                       : std::optional<ostrakel::Uuid>{};
    if (!parsed) {
        wrongKind("id");
    }
    dive.id = *parsed;
    dive.depthM = number(required("depthM"), "depthM");
    dive.durationMin = number(required("durationMin"), "durationMin");
    dive.surfaceIntervalMin = number(required("surfaceIntervalMin"), "surfaceIntervalMin");
    return dive;
}

// JSON has no NaN or infinity, and the library would write them as null, which `number` refuses on
// the next read. Throwing here keeps such a file from being written.
double finite(double value, const char* key) {
    if (!std::isfinite(value)) {
        throw ostrakel::EncodingError(std::string("rec.json: \"") + key + "\" is not finite");
    }
    return value;
}

} // namespace

RecState RecState::first(const ostrakel::Settings& defaults) {
    RecState state;
    state.cylinderL = 12;
    state.dives = {RecDive{ostrakel::Uuid::random(), 18, 15, 60}};
    // Basis and rate are set as a pair, because the `RecBasis` calls that read the series take
    // both.
    if (ostrakel::RecBasis::createOn(defaults)) {
        state.timeBasis = std::string(ostrakel::RecBasis::bottom);
        state.descentRate = ostrakel::RecBasis::newDescentRateMpm;
    }
    return state;
}

// The comparison is exact: only the very value that `roundDefault` yields counts. A typed 207 bar
// is therefore left alone, although 3000 psi is about 206.8 bar.
bool RecState::isRoundFill(double bar) {
    using ostrakel::UnitQuantity;
    using ostrakel::UnitSystem;
    using ostrakel::Units::roundDefault;
    return bar == roundDefault(ostrakel::Units::defaultFillBar, UnitQuantity::pressure,
                               UnitSystem::metric) ||
           bar == roundDefault(ostrakel::Units::defaultFillBar, UnitQuantity::pressure,
                               UnitSystem::imperial);
}

// Both systems' round fills are recognised, so the fill follows a change of units in either
// direction, and applying this twice gives the same state as once.
RecState RecState::withRoundFill() const {
    RecState state = *this;
    if (isRoundFill(pressureBar)) {
        state.pressureBar = ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar,
                                                          ostrakel::UnitQuantity::pressure);
    }
    return state;
}

RecState RecState::withRoundDepth() const {
    using ostrakel::UnitQuantity;
    using ostrakel::Units::roundDefault;
    constexpr double firstDepthM = 18;
    RecState state = *this;
    for (RecDive& dive : state.dives) {
        // Matches the first-run depth in either system's form, again by exact equality: 18 m and
        // the converted 60 ft are replaced, while 18.5 m stays.
        if (dive.depthM == firstDepthM ||
            dive.depthM ==
                roundDefault(firstDepthM, UnitQuantity::depth, ostrakel::UnitSystem::imperial)) {
            dive.depthM = roundDefault(firstDepthM, UnitQuantity::depth);
        }
    }
    return state;
}

RecState RecState::withPlanDefaults(const ostrakel::PlanDefaults& defaults,
                                    const std::vector<ostrakel::EquipmentKit>& kits) const {
    // Rounding comes first, so that it touches only the fill and depths already in the state. A
    // kit cylinder's fill is copied in further down and stays exact, even when it is 200 bar for
    // an imperial diver.
    RecState state = withRoundFill().withRoundDepth();
    // A default-constructed `PlanDefaults` serves as the factory values. A default equal to them
    // does not count as chosen, and the state's own value stays.
    const ostrakel::PlanDefaults factory;
    // The two gradient factors travel as a pair: if only one differs from the factory, both are
    // copied, so the state never mixes one of its own with one of the defaults.
    if (defaults.gfLow != factory.gfLow || defaults.gfHigh != factory.gfHigh) {
        state.gfLow = defaults.gfLow;
        state.gfHigh = defaults.gfHigh;
    }
    if (defaults.sacBottom != factory.sacBottom) {
        state.setRate(defaults.sacBottom);
    }
    if (defaults.waterDensity) {
        state.setDensityForField(*defaults.waterDensity);
    }
    if (!defaults.mainKitId) {
        return state;
    }
    const auto kit = std::find_if(kits.begin(), kits.end(), [&](const ostrakel::EquipmentKit& k) {
        return k.id == *defaults.mainKitId;
    });
    // The mode is read only after the end test. A kit that is gone, or is not open circuit, still
    // leaves the gradient factors, rate and water set above in the result.
    if (kit == kits.end() || kit->mode != ostrakel::BreathingMode::oc) {
        return state;
    }
    for (const auto& cylinder : kit->cylinders) {
        if (!cylinder.enabled || cylinder.role != ostrakel::GasRole::bottom ||
            cylinder.gas.fHe > 0) {
            continue;
        }
        // Rounding matters because the fraction is binary: 0.29 * 100 comes out just under 29, and
        // a plain cast would make it 28.
        const auto percent = ostrakel::roundedInt64(cylinder.gas.fO2 * 100);
        if (percent && std::isfinite(cylinder.volumeL) &&
            std::isfinite(cylinder.startPressureBar)) {
            state.gasO2 = *percent;
            state.cylinderL = cylinder.volumeL;
            state.pressureBar = cylinder.startPressureBar;
        }
        // The search ends at the first matching cylinder even when its numbers were unusable. Gas,
        // size and fill are then all left as they were, never taken from a later cylinder.
        break;
    }
    return state;
}

// Works on a copy and returns none at each refusal, so the caller's state is never half changed.
// Altitude and water are replaced too; the next-dive interval is kept.
std::optional<RecState> RecState::withPlan(const ostrakel::PlanInput& plan) const {
    const auto* gf = plan.settings.model.buhlmann();
    const auto bottom =
        std::find_if(plan.cylinders.begin(), plan.cylinders.end(), [](const ostrakel::Cylinder& c) {
            return c.enabled && c.role == ostrakel::GasRole::bottom;
        });
    // The order matters: `bottom` is dereferenced only once it is known not to be the end, and the
    // level count makes `front()` below valid. The first enabled bottom cylinder decides alone, so
    // helium in it refuses the plan even if a nitrox one follows.
    if (!gf || plan.levels.size() != 1 || bottom == plan.cylinders.end() || bottom->gas.fHe > 0) {
        return std::nullopt;
    }
    const auto percent = ostrakel::roundedInt64(bottom->gas.fO2 * 100);
    const auto& level = plan.levels.front();
    const double sacBase = plan.settings.sacBottom;
    // Written as `!(sacBase > 0)` so that NaN is refused as well. The value is a divisor further
    // down.
    if (!percent || !(sacBase > 0) || !std::isfinite(sacBase)) {
        return std::nullopt;
    }
    RecState state = *this;
    state.gasO2 = *percent;
    state.cylinderL = bottom->volumeL;
    state.pressureBar = bottom->startPressureBar;
    state.gfLow = gf->low;
    state.gfHigh = gf->high;
    // The plan's own rates and factors, so the series names its ascent as the plan did: a deco
    // rate of its own stays its own rather than turn into another factor of the bottom one.
    state.setRate(sacBase);
    const double decoBase = plan.settings.sacDeco;
    // `setRate` has just cleared the ascent's own rate, so it is set again only when the plan's
    // really differs. With 20 and 20 L/min it stays unset and the ascent follows `sac`.
    if (std::isfinite(decoBase) && decoBase > 0 && std::abs(decoBase - sacBase) > 1e-9) {
        state.sacDeco = decoBase;
    }
    // Each factor is the worked-out rate over its base. A base of 20 L/min worked out at 30 gives
    // 1.5; an ascent base of 15 worked out at 15 gives 1.0, which is stored as unset.
    const double bottomFactor = plan.settings.calcSacBottom() / sacBase;
    const double decoFactor = plan.settings.calcSacDeco() / state.sacDeco.value_or(sacBase);
    // Within this method the lambda hides the file's JSON reader of the same name. The tolerance
    // absorbs the rounding error of the divisions above.
    auto factor = [](double f) -> std::optional<double> {
        if (std::abs(f - 1.0) < 1e-9) {
            return std::nullopt;
        }
        return f;
    };
    // A factor out of range refuses the whole plan rather than being clamped, which would change
    // the plan's gas use. `factor` would also drop such a value when the state is read back from
    // JSON.
    if (bottomFactor < minFactor || bottomFactor > maxFactor || decoFactor < minFactor ||
        decoFactor > maxFactor) {
        return std::nullopt;
    }
    state.sacBottomFactor = factor(bottomFactor);
    state.sacDecoFactor = factor(decoFactor);
    const auto& environment = plan.env;
    state.altitudeM = environment.altitudeM();
    state.fresh = environment.water() == ostrakel::WaterType::fresh;
    state.waterDensity = environment.waterDensity();
    RecDive dive;
    dive.depthM = level.depthM;
    dive.durationMin = level.durationMin;
    const double rate = plan.settings.descentRate;
    // The level's time includes the descent, so it is taken off for the bottom-time basis: 20 min
    // at 18 m with 18 m/min leaves 19 min. The plan must leave more than 0 min at the bottom; if
    // the descent uses up the level, the basis is given up instead.
    if (ostrakel::RecBasis::isBottom(state.timeBasis, state.descentRate) &&
        ostrakel::RecBasis::rateValid(rate) && level.durationMin - level.depthM / rate > 0) {
        state.descentRate = rate;
        dive.durationMin = level.durationMin - level.depthM / rate;
    } else {
        // Both are cleared together, so the typed time now means the whole level time, as copied
        // above.
        state.timeBasis.reset();
        state.descentRate.reset();
    }
    state.dives = {dive};
    return state;
}

ostrakel::DiveEnvironment RecState::env() const {
    ostrakel::DiveEnvironment environment(altitudeM, fresh ? ostrakel::WaterType::fresh
                                                           : ostrakel::WaterType::salt);
    // A density that is unset or not valid is passed over, and the water type given to the
    // constructor decides alone.
    if (ostrakel::WaterDensity::isValid(waterDensity)) {
        environment.setWaterDensity(waterDensity);
    }
    return environment;
}

// Uses the same validity test as `env()`, so the field and the plans agree on whether the stored
// density counts.
double RecState::densityForField() const {
    if (ostrakel::WaterDensity::isValid(waterDensity)) {
        return env().shownDensity();
    }
    return fresh ? 1.00 : 1.03;
}

// `fresh` is decided from the rounded value, so the flag always fits the density stored beside it:
// 1.0094 is stored as 1.009 and is fresh water.
void RecState::setDensityForField(double densityKgL) {
    const double rounded = ostrakel::WaterDensity::rounded(densityKgL);
    waterDensity = rounded;
    fresh = rounded <= 1.009;
}

// Null is treated differently by member: for the plain ones it throws, for `waterDensity` and
// `sacDeco` it reads as unset, and for the basis, its rate and the factors any wrong kind is
// dropped without an error.
RecState recStateFromJson(const nlohmann::json& object) {
    if (!object.is_object()) {
        throw DecodingError("rec.json: not an object");
    }
    RecState state;
    readIfPresent(object, "gasO2", state.gasO2, integer);
    readIfPresent(object, "cylinderL", state.cylinderL, number);
    readIfPresent(object, "pressureBar", state.pressureBar, number);
    readIfPresent(object, "sac", state.sac, number);
    readIfPresent(object, "gfLow", state.gfLow, integer);
    readIfPresent(object, "gfHigh", state.gfHigh, integer);
    readIfPresent(object, "altitudeM", state.altitudeM, number);
    readIfPresent(object, "fresh", state.fresh, [](const nlohmann::json& value, const char* key) {
        if (!value.is_boolean()) {
            wrongKind(key);
        }
        return value.get<bool>();
    });
    if (const nlohmann::json* dives = member(object, "dives")) {
        if (!dives->is_array()) {
            wrongKind("dives");
        }
        // A new `RecState` already holds one default dive, which would otherwise stay in front of
        // those read. An empty array leaves an empty series, which `isAcceptable` refuses.
        state.dives.clear();
        for (const auto& dive : *dives) {
            state.dives.push_back(diveFromJson(dive));
        }
    }
    readIfPresent(object, "nextIntervalMin", state.nextIntervalMin, number);
    if (const nlohmann::json* density = member(object, "waterDensity");
        density && !density->is_null()) {
        state.waterDensity = number(*density, "waterDensity");
    }
    // Any string is kept as it stands and written back by `toJson`; only its kind is checked here.
    if (const nlohmann::json* basis = member(object, "timeBasis"); basis && basis->is_string()) {
        state.timeBasis = basis->get<std::string>();
    }
    if (const nlohmann::json* rate = member(object, "descentRate"); rate && rate->is_number()) {
        state.descentRate = rate->get<double>();
    }
    state.sacBottomFactor = factor(object, "sacBottomFactor");
    state.sacDecoFactor = factor(object, "sacDecoFactor");
    if (const nlohmann::json* deco = member(object, "sacDeco"); deco && !deco->is_null()) {
        const double rate = number(*deco, "sacDeco");
        // A rate that cannot be breathed leaves the ascent on the series' own one.
        if (std::isfinite(rate) && rate > 0) {
            state.sacDeco = rate;
        }
    }
    return state;
}

// Unset optionals are left out rather than written as null, and `recStateFromJson` reads an absent
// key as unset, so they survive a round trip.
nlohmann::json toJson(const RecState& state) {
    nlohmann::json dives = nlohmann::json::array();
    for (const auto& dive : state.dives) {
        dives.push_back(nlohmann::json{
            {"id", dive.id.text()},
            {"depthM", finite(dive.depthM, "depthM")},
            {"durationMin", finite(dive.durationMin, "durationMin")},
            {"surfaceIntervalMin", finite(dive.surfaceIntervalMin, "surfaceIntervalMin")}});
    }
    nlohmann::json out = {{"gasO2", state.gasO2},
                          {"cylinderL", finite(state.cylinderL, "cylinderL")},
                          {"pressureBar", finite(state.pressureBar, "pressureBar")},
                          {"sac", finite(state.sac, "sac")},
                          {"gfLow", state.gfLow},
                          {"gfHigh", state.gfHigh},
                          {"altitudeM", finite(state.altitudeM, "altitudeM")},
                          {"fresh", state.fresh},
                          {"dives", std::move(dives)},
                          {"nextIntervalMin", finite(state.nextIntervalMin, "nextIntervalMin")}};
    if (state.waterDensity) {
        out["waterDensity"] = finite(*state.waterDensity, "waterDensity");
    }
    if (state.timeBasis) {
        out["timeBasis"] = *state.timeBasis;
    }
    if (state.descentRate) {
        out["descentRate"] = finite(*state.descentRate, "descentRate");
    }
    if (state.sacBottomFactor) {
        out["sacBottomFactor"] = finite(*state.sacBottomFactor, "sacBottomFactor");
    }
    if (state.sacDecoFactor) {
        out["sacDecoFactor"] = finite(*state.sacDecoFactor, "sacDecoFactor");
    }
    if (state.sacDeco) {
        out["sacDeco"] = finite(*state.sacDeco, "sacDeco");
    }
    return out;
}

ostrakel::PlanSettings recSettings(const RecState& state) {
    ostrakel::PlanSettings settings;
    settings.model = ostrakel::DecoModel::buhlmannGF(state.gfLow, state.gfHigh);
    settings.sacBottom = state.sac;
    settings.sacDeco = state.sacDeco.value_or(state.sac);
    settings.sacBottomFactor = state.sacBottomFactor;
    settings.sacDecoFactor = state.sacDecoFactor;
    // Nobody set this reserve: it is the round figure of the diver's units, as the guided
    // planner's new plans keep it (750 psi, never 50 bar made 725 psi), so one plan has one
    // reserve on both.
    settings.reserveBar =
        ostrakel::Units::roundDefault(settings.reserveBar, ostrakel::UnitQuantity::pressure);
    // Nor the travel rates: 30 ft/min as the guided planner's dive takes it, never 9 m/min made
    // 29.5 ft/min, which moved a stop by a second and the gas by a psi against it.
    settings.ascentRate =
        ostrakel::Units::roundDefault(settings.ascentRate, ostrakel::UnitQuantity::speed);
    settings.descentRate =
        ostrakel::Units::roundDefault(settings.descentRate, ostrakel::UnitQuantity::speed);
    // Comes last because it takes the settings with their rates already rounded; rounding the
    // descent rate afterwards could overwrite what the basis put there.
    return ostrakel::RecBasis::settings(settings, state.timeBasis, state.descentRate);
}

// Each call makes new random ids and takes the current time, so two inputs for the same dive are
// not identical. An index out of range throws `std::out_of_range` from `at`.
ostrakel::PlanInput recPlanInput(const RecState& state, std::size_t index,
                                 std::optional<ostrakel::PreviousDive> previous) {
    const RecDive& dive = state.dives.at(index);
    ostrakel::Cylinder cylinder(
        ostrakel::Uuid::random(), ostrakel::Gas(static_cast<double>(state.gasO2) / 100.0, 0.0),
        ostrakel::GasRole::bottom, state.cylinderL, state.pressureBar, true);
    // Turns the typed time into the level's, the reverse of the subtraction in `withPlan`: on the
    // bottom-time basis, 19 min at 18 m with 18 m/min becomes 20 min.
    ostrakel::DiveLevel level(ostrakel::Uuid::random(), dive.depthM,
                              ostrakel::RecBasis::levelMinutes(dive.depthM, dive.durationMin,
                                                               state.timeBasis, state.descentRate),
                              0);
    return ostrakel::PlanInput(ostrakel::Uuid::random(), "Rec", state.env(), {cylinder}, {level},
                               recSettings(state), std::move(previous), ostrakel::Date::now());
}

bool isAcceptable(const RecState& state) {
    if (state.dives.empty() || state.dives.size() > RecState::maxDives) {
        return false;
    }
    for (std::size_t i = 0; i < state.dives.size(); ++i) {
        const double interval = state.dives[i].surfaceIntervalMin;
        // NaN would pass both comparisons, hence the finite test. The first dive's interval is
        // checked too, although the calculation does not use it.
        if (!std::isfinite(interval) || interval < 0 || interval > RecState::maxIntervalMin) {
            return false;
        }
        // Each dive is checked as if it were the first, with no previous dive, so this says
        // nothing about whether the series works as a whole.
        if (ostrakel::validationError(recPlanInput(state, i, std::nullopt))) {
            return false;
        }
    }
    return true;
}

} // namespace trevanor

namespace ostrakel {

trevanor::RecState RecordCoding<trevanor::RecState>::decode(const nlohmann::json& json) {
    return trevanor::recStateFromJson(json);
}

void RecordCoding<trevanor::RecState>::encode(const trevanor::RecState& state,
                                              nlohmann::json& out) {
    // The assignment happens only after `toJson` has returned, so `out` keeps its old content when
    // a number is not finite.
    out = trevanor::toJson(state);
}

} // namespace ostrakel
