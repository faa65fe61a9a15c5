// One cylinder of a logged dive and its stored form.
#include "ostrakel/divelog/logged_cylinder.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

constexpr std::string_view loggedCylinderRecord = "LoggedCylinder";

bool pressureValid(const std::optional<double>& bar) {
    // A missing pressure is valid. A present one must be finite, and both 0 and 400 bar are
    // allowed.
    return !bar || (std::isfinite(*bar) && *bar >= 0 && *bar <= 400);
}

CylinderUse useOf(const Cylinder& cylinder, bool ccr) {
    switch (cylinder.role) {
    case GasRole::bottom:
        return CylinderUse::bottom;
    case GasRole::diluent:
        return CylinderUse::diluent;
    case GasRole::bailout:
        return CylinderUse::bailout;
    case GasRole::deco:
        // Only a rebreather has an oxygen supply; open circuit breathes oxygen as a deco gas.
        return ccr && cylinder.gas.fO2 >= 0.99 ? CylinderUse::oxygen : CylinderUse::deco;
    }
    // Reached only by a role value outside the cases above.
    return CylinderUse::bottom;
}

/// The plan index of a cave plan's backmount twinset and the volume of one of its pair; none for
/// a single back cylinder, a sidemount pair or a rebreather. The cave plan keeps its twinset as
/// one cylinder of the pair's volume, which the log would otherwise take for a single one.
std::optional<std::pair<std::size_t, double>> caveTwinset(const PlanInput& plan) {
    if (!plan.vizu || plan.isCCR() ||
        plan.settings.ocConfiguration == EquipmentConfiguration::sidemount ||
        VizuRoute::sidemountPair(plan, *plan.vizu)) {
        return std::nullopt;
    }
    const std::int64_t back = VizuRoute::bottomCylinder(plan, *plan.vizu);
    // The index is signed and may name no cylinder. It has to be checked before the cast below,
    // which would turn a negative value into a huge index.
    if (back < 0 || back >= static_cast<std::int64_t>(plan.cylinders.size())) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(back);
    const auto [count, one] = GasProposal::setParts(plan.cylinders[index]);
    // With two parts, the volume of one comes from the split itself, not from halving the stored
    // figure.
    if (count == 2) {
        return std::pair{index, one.volumeL};
    }
    // A twinset the rules name but whose volume is no pair of standard sizes.
    if (count == 1 && plan.vizu->twinset) {
        // Here the volume is simply halved: a 23 L twinset that comes back as one part is logged
        // as two of 11.5 L.
        return std::pair{index, plan.cylinders[index].volumeL * 0.5};
    }
    return std::nullopt;
}

} // namespace

LoggedCylinder::LoggedCylinder() : id(Uuid::random()) {}

// Each construction draws a fresh identifier, and equality compares it, so two cylinders built
// from the same arguments are not equal.
LoggedCylinder::LoggedCylinder(std::string gas_, double volumeL_, bool twin_, CylinderUse use_,
                               std::optional<double> startBar_, std::optional<double> endBar_,
                               std::optional<CylinderBody> body_)
    : id(Uuid::random()), gas(std::move(gas_)), volumeL(volumeL_), twin(twin_), use(use_),
      startBar(startBar_), endBar(endBar_), body(std::move(body_)) {}

std::vector<LoggedCylinder> LoggedCylinder::from(const PlanInput& plan) {
    const bool ccr = plan.isCCR();
    const auto twinset = caveTwinset(plan);
    const std::vector<std::int64_t> stages =
        plan.vizu ? VizuRoute::stageCylinders(plan, *plan.vizu) : std::vector<std::int64_t>{};
    std::vector<LoggedCylinder> list;
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        const Cylinder& cylinder = plan.cylinders[i];
        if (!cylinder.enabled) {
            continue;
        }
        // A catalogue twin is decided first and halves the plan's volume, 24 L to 12 L. The cave
        // twinset's volume is used only when the body is no catalogue twin, so a set is never
        // halved twice.
        const bool catalogueTwin = cylinder.body && Cylinders::twin(*cylinder.body) != nullptr;
        // The twinset and the stages are given as plan indexes. They must be compared with i and
        // not with a position in the list, which falls behind once a disabled cylinder is skipped.
        const bool caveTwin = twinset && twinset->first == i;
        const double volumeL = catalogueTwin ? cylinder.volumeL * 0.5
                               : caveTwin    ? twinset->second
                                             : cylinder.volumeL;
        list.emplace_back(cylinder.gas.name(), volumeL, catalogueTwin || caveTwin,
                          useOf(cylinder, ccr), cylinder.startPressureBar, std::nullopt,
                          cylinder.body);
        list.back().stage =
            std::find(stages.begin(), stages.end(), static_cast<std::int64_t>(i)) != stages.end();
    }
    // A deco cylinder with at least 99 % oxygen on a rebreather plan has already become the oxygen
    // supply in useOf and keeps the usual one from being added.
    const bool hasOxygen = std::any_of(list.begin(), list.end(), [](const LoggedCylinder& c) {
        return c.use == CylinderUse::oxygen;
    });
    if (ccr && !hasOxygen) {
        // The log records the usual rebreather oxygen cylinder, not the plan's setting.
        list.insert(list.begin(),
                    LoggedCylinder(Gas::oxygen.name(), 3.0, false, CylinderUse::oxygen, 200.0,
                                   std::nullopt, std::nullopt));
    }
    return list;
}

std::optional<double> LoggedCylinder::usedBar() const {
    // An end above the start gives no figure instead of a negative one, while equal pressures give
    // 0. From 200 to 50 bar the result is 150.
    if (!startBar || !endBar || !std::isfinite(*startBar) || !std::isfinite(*endBar) ||
        *startBar < *endBar || *endBar < 0) {
        return std::nullopt;
    }
    return *startBar - *endBar;
}

std::optional<double> LoggedCylinder::usedL() const {
    const auto bar = usedBar();
    if (!bar) {
        return std::nullopt;
    }
    // Pressure drop times water volume gives litres of gas: 150 bar from a pair of 12 L is 150 ×
    // 12 × 2 = 3600 L. The volume is not checked here.
    return *bar * volumeL * (twin ? 2.0 : 1.0);
}

bool LoggedCylinder::isValid() const {
    // The 50 L limit applies to one cylinder, so a twin may total 100 L. The pressures are checked
    // one by one; their order matters only to usedBar.
    return std::isfinite(volumeL) && volumeL > 0 && volumeL <= 50 && graphemesAtMost(gas, 40) &&
           pressureValid(startBar) && pressureValid(endBar);
}

nlohmann::ordered_json toJson(const LoggedCylinder& cylinder) {
    detail::RecordWriter w(loggedCylinderRecord);
    w.text("id", cylinder.id.text());
    w.text("gas", cylinder.gas);
    w.number("volumeL", cylinder.volumeL);
    w.flag("twin", cylinder.twin);
    w.rawEnum("use", cylinder.use);
    w.number("startBar", cylinder.startBar);
    w.number("endBar", cylinder.endBar);
    w.record("body", cylinder.body);
    if (cylinder.stage) {
        w.flag("stage", true);
    }
    return std::move(w).take();
}

LoggedCylinder fromJson(const nlohmann::json& json, std::type_identity<LoggedCylinder>) {
    const detail::RecordReader r(json, loggedCylinderRecord);
    LoggedCylinder cylinder;
    // A record without an id keeps the random one from the default constructor, so reading it
    // twice gives two different identifiers.
    if (const auto id = r.optionalText("id")) {
        const auto parsed = Uuid::parse(*id);
        if (!parsed) {
            // This has to throw, because the next step dereferences the parsed value.
            r.fail("id", "not an identifier");
        }
        cylinder.id = *parsed;
    }
    if (auto gas = r.optionalText("gas")) {
        cylinder.gas = std::move(*gas);
    }
    // A missing volume or twin flag falls back to the member's default, 12 L and a single
    // cylinder.
    cylinder.volumeL = r.optionalNumber("volumeL").value_or(cylinder.volumeL);
    cylinder.twin = r.optionalFlag("twin").value_or(cylinder.twin);
    cylinder.use = r.rawEnum<CylinderUse>("use").value_or(CylinderUse::bottom);
    cylinder.startBar = r.optionalNumber("startBar");
    cylinder.endBar = r.optionalNumber("endBar");
    if (const auto* body = r.present("body")) {
        try {
            cylinder.body = cylinderBodyFromJson(*body);
        } catch (const DecodingError&) {
            cylinder.body.reset();
        }
    }
    cylinder.stage = r.flag("stage").value_or(false);
    return cylinder;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::LoggedCylinder>::operator()(
    const ostrakel::LoggedCylinder& cylinder) const noexcept {
    using ostrakel::hashCombine;
    // The hash covers the same members as the defaulted equality. A member added to the struct
    // joins the equality by itself but has to be added here by hand, or cylinders differing only
    // in it will collide.
    std::size_t seed = std::hash<std::string>{}(cylinder.id.text());
    hashCombine(seed, std::hash<std::string>{}(cylinder.gas));
    hashCombine(seed, ostrakel::hashDouble(cylinder.volumeL));
    hashCombine(seed, cylinder.twin ? 1u : 0u);
    hashCombine(seed, static_cast<std::size_t>(cylinder.use));
    ostrakel::hashOptionalDouble(seed, cylinder.startBar);
    ostrakel::hashOptionalDouble(seed, cylinder.endBar);
    ostrakel::hashOptional(seed, cylinder.body);
    hashCombine(seed, cylinder.stage ? 1u : 0u);
    return seed;
}
