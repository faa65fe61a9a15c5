// The answers of one guided-planner mode and their stored form.
#include "ostrakel/guided/tree_answers.hpp"

#include "ostrakel/guided/guided_json_internal.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <cmath>

namespace ostrakel {

namespace {

using detail::Json;
using detail::RecordReader;

// Record names handed, with a field's name, to the shared JSON helpers.
constexpr std::string_view manualRecord = "ManualGas";
constexpr std::string_view memoryRecord = "BranchMemory";
constexpr std::string_view answersRecord = "TreeAnswers";

} // namespace

// The row's own start pressure is taken as it stands, even when it is 0; the default fill, rounded
// for the pressure unit, stands in just for an unset one.
double ManualGas::fillBar() const {
    return startBar.value_or(Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure));
}

// Cubic feet depend on the fill pressure as well as on the litres, so the same cylinder shows
// another number at another fill. With a fill of 0 or less there is nothing to convert with, and
// the litres are returned even in imperial units.
double ManualGas::shownVolume(double litres) const {
    const double bar = fillBar();
    return Units::isImperial() && bar > 0 ? std::round(Units::cylinderCubicFeet(litres, bar))
                                          : litres;
}

// An unset volume counts as fitting. A set one is compared after the same conversion and rounding
// as the two bounds.
bool ManualGas::volumeFits() const {
    if (!volumeL) {
        return true;
    }
    // The field's own bounds at the row's fill: what it shows red is what does not fit.
    const double shown = shownVolume(*volumeL);
    // In imperial units this compares whole cubic feet: if the upper limit shows as 100, a volume
    // that works out at 100.3 also shows as 100 and fits, although its litres are slightly over
    // the limit.
    return shown >= shownVolume(minVolumeL) && shown <= shownVolume(maxVolumeL);
}

// A role, when set, decides alone and the switch depth is ignored: a stage row with a switch depth
// of 21 is a bottom gas. Without a role, a row is a bottom gas when it has no switch depth, so the
// same row would not be one.
bool ManualGas::isBottom() const {
    if (!role) {
        return !switchDepth.has_value();
    }
    return *role == roleBottom || *role == roleStage;
}

// Sets the answers given here and leaves the other fields at the defaults of their declarations,
// which the reader below then overwrites.
TreeAnswers::TreeAnswers(double depth_, double time_, std::optional<std::string> diluent_,
                         std::optional<double> setpointLow_, std::optional<double> setpointHigh_,
                         std::optional<std::string> recGas_,
                         std::optional<std::string> recCylinder_)
    : depth(depth_), time(time_), diluent(std::move(diluent_)), setpointLow(setpointLow_),
      setpointHigh(setpointHigh_), recGas(std::move(recGas_)),
      recCylinder(std::move(recCylinder_)) {}

// One fresh memory for each of the three gas branches. Answers read from storage may hold fewer,
// which is why memory() copes with a missing entry.
BranchMap TreeAnswers::defaultBranches() {
    return {{GasBranch::calc, {}}, {GasBranch::manual, {}}, {GasBranch::last, {}}};
}

// Returns a copy, so changing the result does not change the tree; write to branches for that. A
// branch without an entry yields a fresh memory and is not added to the map.
BranchMemory TreeAnswers::memory(GasBranch which) const {
    const auto found = branches.find(which);
    return found == branches.end() ? BranchMemory{} : found->second;
}

// Stores one row of the manual gas list. Fields left out here are the ones the reader can fill in
// again, so a writer's condition and a reader's fallback have to change together.
Json toJson(const ManualGas& row) {
    Json o = Json::object();
    o["gas"] = row.gas;
    o["switchDepth"] = detail::nullable(row.switchDepth, manualRecord, "switchDepth");
    detail::putNumber(o, "volumeL", row.volumeL, manualRecord);
    // A count of 1 is left out because the reader assumes 1 when the field is missing; a count of
    // 2 is written as "count": 2.
    if (row.count != 1) {
        o["count"] = row.count;
    }
    detail::putNumber(o, "startBar", row.startBar, manualRecord);
    // Left out when unset, so that after reading, isBottom() again judges the row by its switch
    // depth.
    if (row.role) {
        o["role"] = *row.role;
    }
    detail::putNumber(o, "analysisO2", row.analysisO2, manualRecord);
    detail::putNumber(o, "analysisHe", row.analysisHe, manualRecord);
    return o;
}

// The fromJson overloads differ in what they return, which C++ cannot overload on. The empty
// type_identity argument picks the right one.
ManualGas fromJson(const Json& json, std::type_identity<ManualGas>) {
    const RecordReader r(json, manualRecord);
    ManualGas row;
    // The one field a row cannot be read without; the others are optional or have a fallback.
    row.gas = r.requiredText("gas");
    row.switchDepth = detail::finiteNumber(r, "switchDepth");
    row.volumeL = detail::finiteNumber(r, "volumeL");
    row.count = r.optionalInteger("count").value_or(1);
    row.startBar = detail::finiteNumber(r, "startBar");
    row.role = r.optionalText("role");
    row.analysisO2 = detail::finiteNumber(r, "analysisO2");
    row.analysisHe = detail::finiteNumber(r, "analysisHe");
    return row;
}

Json toJson(const BranchMemory& memory) {
    Json o = Json::object();
    o["seen"] = memory.seen;
    o["calcPick"] = std::string(rawValue(memory.calcPick));
    // Only when set, so a file without it reads as before and older readers pass it by.
    if (memory.calcPicked) {
        o["calcPicked"] = true;
    }
    // An unset list is written as null and an empty one as [], because the two are different
    // states, and the hash below keeps them apart as well.
    if (memory.manual) {
        Json rows = Json::array();
        for (const auto& row : *memory.manual) {
            rows.push_back(toJson(row));
        }
        o["manual"] = std::move(rows);
    } else {
        o["manual"] = nullptr;
    }
    o["lastPlanId"] = detail::nullable(memory.lastPlanId);
    return o;
}

BranchMemory fromJson(const Json& json, std::type_identity<BranchMemory>) {
    const RecordReader r(json, memoryRecord);
    BranchMemory memory;
    // Each fallback here applies to a record that lacks the field. For calcPicked it mirrors the
    // writer, which leaves the flag out when it is false.
    memory.seen = r.optionalFlag("seen").value_or(false);
    memory.calcPick = r.optionalRawEnum<CalcPick>("calcPick").value_or(CalcPick::optimal);
    memory.calcPicked = r.optionalFlag("calcPicked").value_or(false);
    memory.manual = detail::optionalRecordList<ManualGas>(r, "manual");
    memory.lastPlanId = r.optionalText("lastPlanId");
    return memory;
}

// Stores the answers as one flat object, with the memories of the gas branches nested under
// "branches". Enumerations go out as their raw names, not their numbers, so reordering an
// enumeration does not change what a stored record means.
Json toJson(const TreeAnswers& a) {
    constexpr auto rec = answersRecord;
    Json o = Json::object();
    detail::putNumber(o, "depth", a.depth, rec);
    detail::putNumber(o, "time", a.time, rec);
    o["diveDate"] = a.diveDate;
    o["repetitive"] = a.repetitive;
    o["circuit"] = std::string(rawValue(a.circuit));
    o["gasRule"] = std::string(rawValue(a.gasRule));
    o["diluent"] = detail::nullable(a.diluent);
    o["setpointLow"] = detail::nullable(a.setpointLow, rec, "setpointLow");
    o["setpointHigh"] = detail::nullable(a.setpointHigh, rec, "setpointHigh");
    o["recGas"] = detail::nullable(a.recGas);
    o["recCylinder"] = detail::nullable(a.recCylinder);
    o["gfLow"] = a.gfLow;
    o["gfHigh"] = a.gfHigh;
    o["algorithm"] = a.algorithm;
    detail::putNumber(o, "lastStop", a.lastStop, rec);
    o["site"] = detail::nullable(a.site);
    o["teamOn"] = a.teamOn;
    // Both arms are wrapped in Json because the conditional operator needs a common type, and a
    // string and nullptr have none that fits.
    o["branch"] = a.branch ? Json(std::string(rawValue(*a.branch))) : Json(nullptr);
    Json branches = Json::object();
    for (const auto& [branch, memory] : a.branches) {
        branches[std::string(rawValue(branch))] = toJson(memory);
    }
    o["branches"] = std::move(branches);
    // Written just when on; the reader takes a missing field as off.
    if (a.routeOn) {
        o["routeOn"] = true;
    }
    detail::putNumber(o, "routeEntry", a.routeEntry, rec);
    detail::putNumber(o, "routePenetration", a.routePenetration, rec);
    detail::putNumber(o, "turnFraction", a.turnFraction, rec);
    if (a.water) {
        o["water"] = *a.water;
    }
    detail::putNumber(o, "altitudeM", a.altitudeM, rec);
    detail::putNumber(o, "sacBottom", a.sacBottom, rec);
    detail::putNumber(o, "sacDeco", a.sacDeco, rec);
    detail::putNumber(o, "spDescentDepth", a.spDescentDepth, rec);
    detail::putNumber(o, "spAscentDepth", a.spAscentDepth, rec);
    detail::putNumber(o, "diluentVolumeL", a.diluentVolumeL, rec);
    detail::putNumber(o, "o2VolumeL", a.o2VolumeL, rec);
    detail::putNumber(o, "o2Bar", a.o2Bar, rec);
    // An empty list is left out, and the reader then keeps the list the constructor made.
    if (!a.keptAdvice.empty()) {
        o["keptAdvice"] = a.keptAdvice;
    }
    detail::putNumber(o, "ppO2Bottom", a.ppO2Bottom, rec);
    detail::putNumber(o, "ppO2Deco", a.ppO2Deco, rec);
    detail::putNumber(o, "sacBottomFactor", a.sacBottomFactor, rec);
    detail::putNumber(o, "sacDecoFactor", a.sacDecoFactor, rec);
    detail::putNumber(o, "sacBottomCalc", a.sacBottomCalc, rec);
    detail::putNumber(o, "sacDecoCalc", a.sacDecoCalc, rec);
    detail::putNumber(o, "reserveBar", a.reserveBar, rec);
    detail::putNumber(o, "bailoutSac", a.bailoutSac, rec);
    return o;
}

// Depth and time are the two required numbers and are read first, because the constructor takes
// them. The other answers may be missing.
TreeAnswers fromJson(const Json& json, std::type_identity<TreeAnswers>) {
    const RecordReader r(json, answersRecord);
    TreeAnswers a(detail::requiredFinite(r, "depth"), detail::requiredFinite(r, "time"));
    a.diveDate = r.optionalText("diveDate").value_or("today");
    a.repetitive = r.optionalFlag("repetitive").value_or(false);
    a.circuit = r.optionalRawEnum<ProvCircuit>("circuit").value_or(ProvCircuit::oc);
    a.gasRule = r.optionalRawEnum<TurnRule>("gasRule").value_or(TurnRule::thirds);
    a.diluent = r.optionalText("diluent");
    a.setpointLow = detail::finiteNumber(r, "setpointLow");
    a.setpointHigh = detail::finiteNumber(r, "setpointHigh");
    a.recGas = r.optionalText("recGas");
    a.recCylinder = r.optionalText("recCylinder");
    // The fallbacks for gradient factors, algorithm and last stop (30, 70, "zhl", 6.0) decide what
    // a record without these fields loads as; changing one changes the plan such a record
    // describes.
    a.gfLow = r.optionalInteger("gfLow").value_or(30);
    a.gfHigh = r.optionalInteger("gfHigh").value_or(70);
    a.algorithm = r.optionalText("algorithm").value_or("zhl");
    a.lastStop = detail::finiteNumber(r, "lastStop").value_or(6.0);
    a.site = r.optionalText("site");
    a.teamOn = r.optionalFlag("teamOn").value_or(false);
    a.branch = r.optionalRawEnum<GasBranch>("branch");
    if (const Json* branches = r.present("branches")) {
        // Checked before the loop, because member.key() is valid just for iterators of a JSON
        // object.
        if (!branches->is_object()) {
            r.fail("branches", "not an object");
        }
        // Drops the entries the constructor left, so the map ends up with the stored branches
        // alone. Without a "branches" field this block is skipped and the constructed map stays.
        a.branches.clear();
        for (auto member = branches->begin(); member != branches->end(); ++member) {
            const auto& name = member.key();
            const Json& value = member.value();
            // Decoded before the name is looked up, so an entry under an unknown name is still
            // read in full and then dropped. The entry's name goes into the path, as in
            // "branches.calc".
            auto memory = detail::withPath(answersRecord, "branches." + name, std::nullopt, [&] {
                return fromJson(value, std::type_identity<BranchMemory>{});
            });
            // An unknown name is passed over and does not reject the whole record.
            if (const auto branch = fromRawValue<GasBranch>(name)) {
                a.branches[*branch] = std::move(memory);
            }
        }
    }
    a.routeOn = r.optionalFlag("routeOn").value_or(false);
    a.routeEntry = detail::finiteNumber(r, "routeEntry");
    a.routePenetration = detail::finiteNumber(r, "routePenetration");
    a.turnFraction = detail::finiteNumber(r, "turnFraction");
    a.water = r.optionalText("water");
    a.altitudeM = detail::finiteNumber(r, "altitudeM");
    a.sacBottom = detail::finiteNumber(r, "sacBottom");
    a.sacDeco = detail::finiteNumber(r, "sacDeco");
    a.spDescentDepth = detail::finiteNumber(r, "spDescentDepth");
    a.spAscentDepth = detail::finiteNumber(r, "spAscentDepth");
    a.diluentVolumeL = detail::finiteNumber(r, "diluentVolumeL");
    a.o2VolumeL = detail::finiteNumber(r, "o2VolumeL");
    a.o2Bar = detail::finiteNumber(r, "o2Bar");
    if (const Json* kept = r.present("keptAdvice")) {
        a.keptAdvice = detail::listOf<std::string>(r, "keptAdvice", *kept, [](const Json& e) {
            // An element of another type raises DecodingError; it is neither skipped nor converted
            // to text.
            if (!e.is_string()) {
                throw DecodingError("not a text");
            }
            return e.get<std::string>();
        });
    }
    a.ppO2Bottom = detail::finiteNumber(r, "ppO2Bottom");
    a.ppO2Deco = detail::finiteNumber(r, "ppO2Deco");
    a.sacBottomFactor = detail::finiteNumber(r, "sacBottomFactor");
    a.sacDecoFactor = detail::finiteNumber(r, "sacDecoFactor");
    a.sacBottomCalc = detail::finiteNumber(r, "sacBottomCalc");
    a.sacDecoCalc = detail::finiteNumber(r, "sacDecoCalc");
    a.reserveBar = detail::finiteNumber(r, "reserveBar");
    a.bailoutSac = detail::finiteNumber(r, "bailoutSac");
    return a;
}

} // namespace ostrakel

using ostrakel::hashCombine;
using ostrakel::hashDouble;
using ostrakel::hashOptional;
using ostrakel::hashOptionalDouble;

// A hash may leave out a field that equality compares, at the price of collisions, but must not
// take in one that equality ignores, or equal rows could hash differently. The same holds for the
// two hashes below.
std::size_t
std::hash<ostrakel::ManualGas>::operator()(const ostrakel::ManualGas& row) const noexcept {
    std::size_t seed = std::hash<std::string>{}(row.gas);
    hashOptionalDouble(seed, row.switchDepth);
    hashOptionalDouble(seed, row.volumeL);
    hashCombine(seed, std::hash<std::int64_t>{}(row.count));
    hashOptionalDouble(seed, row.startBar);
    hashOptional(seed, row.role);
    hashOptionalDouble(seed, row.analysisO2);
    hashOptionalDouble(seed, row.analysisHe);
    return seed;
}

std::size_t
std::hash<ostrakel::BranchMemory>::operator()(const ostrakel::BranchMemory& memory) const noexcept {
    std::size_t seed = memory.seen ? 1u : 0u;
    hashCombine(seed, std::hash<std::string_view>{}(ostrakel::rawValue(memory.calcPick)));
    hashCombine(seed, memory.calcPicked ? 1u : 0u);
    // The flag separates an unset list from an empty one: unset mixes in 0, while empty mixes in 1
    // and then a size of 0.
    hashCombine(seed, memory.manual ? 1u : 0u);
    if (memory.manual) {
        // The size goes in ahead of the rows, so the hash also reflects where the list ends and
        // the next field begins.
        hashCombine(seed, memory.manual->size());
        for (const auto& row : *memory.manual) {
            hashCombine(seed, std::hash<ostrakel::ManualGas>{}(row));
        }
    }
    hashOptional(seed, memory.lastPlanId);
    return seed;
}

std::size_t
std::hash<ostrakel::TreeAnswers>::operator()(const ostrakel::TreeAnswers& a) const noexcept {
    using ostrakel::rawValue;
    // Hashes an enumeration by its raw name, so the result does not depend on the enumerator's
    // position.
    const auto raw = [](auto e) { return std::hash<std::string_view>{}(rawValue(e)); };
    std::size_t seed = hashDouble(a.depth);
    hashCombine(seed, hashDouble(a.time));
    hashCombine(seed, std::hash<std::string>{}(a.diveDate));
    hashCombine(seed, a.repetitive ? 1u : 0u);
    hashCombine(seed, raw(a.circuit));
    hashCombine(seed, raw(a.gasRule));
    hashOptional(seed, a.diluent);
    hashOptionalDouble(seed, a.diluentO2);
    hashOptionalDouble(seed, a.diluentHe);
    hashOptionalDouble(seed, a.setpointLow);
    hashOptionalDouble(seed, a.setpointHigh);
    hashOptional(seed, a.recGas);
    hashOptional(seed, a.recCylinder);
    hashCombine(seed, std::hash<std::int64_t>{}(a.gfLow));
    hashCombine(seed, std::hash<std::int64_t>{}(a.gfHigh));
    hashCombine(seed, std::hash<std::string>{}(a.algorithm));
    hashCombine(seed, hashDouble(a.lastStop));
    hashOptional(seed, a.site);
    hashCombine(seed, a.teamOn ? 1u : 0u);
    // An unset branch mixes in 0, and a set one the hash of its name plus 1. If that sum wraps
    // round to 0, which is defined for unsigned numbers, the result is a mere collision.
    hashCombine(seed, a.branch ? 1u + raw(*a.branch) : 0u);
    hashCombine(seed, a.branches.size());
    for (const auto& [branch, memory] : a.branches) {
        // The branch name goes in with its memory, so the same memory kept under calc and under
        // manual gives different input to the hash.
        hashCombine(seed, raw(branch));
        hashCombine(seed, std::hash<ostrakel::BranchMemory>{}(memory));
    }
    hashCombine(seed, a.routeOn ? 1u : 0u);
    // Loops over pointers, so the optionals are not copied. The braced list needs one common type,
    // so just optional numbers can join it; their order is part of the hash.
    for (const auto* value : {&a.routeEntry, &a.routePenetration, &a.turnFraction}) {
        hashOptionalDouble(seed, *value);
    }
    hashOptional(seed, a.water);
    for (const auto* value : {&a.altitudeM, &a.sacBottom, &a.sacDeco, &a.spDescentDepth,
                              &a.spAscentDepth, &a.diluentVolumeL, &a.o2VolumeL, &a.o2Bar}) {
        hashOptionalDouble(seed, *value);
    }
    // As with the manual rows, the number of kept texts goes in before the texts themselves.
    hashCombine(seed, a.keptAdvice.size());
    for (const auto& kept : a.keptAdvice) {
        hashCombine(seed, std::hash<std::string>{}(kept));
    }
    for (const auto* value : {&a.ppO2Bottom, &a.ppO2Deco, &a.sacBottomFactor, &a.sacDecoFactor,
                              &a.sacBottomCalc, &a.sacDecoCalc, &a.reserveBar, &a.bailoutSac}) {
        hashOptionalDouble(seed, *value);
    }
    return seed;
}
