// The fingerprints stored with an accepted gas set: the set key and the plan's conditions.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace ostrakel {

namespace {

// Reduces a plan to short texts that can be stored and later compared for equality. Numbers are
// scaled and rounded to integers, so differences below the chosen resolution vanish and no decimal
// separator enters the text. The set key covers cylinders and which one each level breathes, while
// the conditions map covers the rest under named keys. changedKeys compares two such maps and
// changedText turns the differences into sentences. Altering a scale, separator or field order
// makes texts stored earlier differ from new ones for the same plan.
std::string scaled(double x, double k) {
    return std::to_string(detail::scaledHalfUp(x, k));
}

// The dash keeps an absent value distinct from a real zero, which gives "0".
std::string scaledOrDash(const std::optional<double>& x, double k) {
    return x ? scaled(*x, k) : std::string("-");
}

std::string flag(bool value) {
    return value ? "1" : "0";
}

// Puts the separator between items only, so an empty vector gives an empty text.
template <class T, class F> std::string joined(const std::vector<T>& items, char sep, F&& text) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += sep;
        }
        out += text(items[i]);
    }
    return out;
}

std::string cylinderText(const Cylinder& c) {
    std::string text(toString(c.role));
    // An enabled cylinder of air at 0.21 oxygen, 12 L and 200 bar, without a switch limit, gives
    // its role followed by ":210:0:1200:2000:1:-". The cylinder's id is left out, so an identical
    // cylinder with another id gives the same text.
    text += ':' + scaled(c.gas.fO2, 1000) + ':' + scaled(c.gas.fHe, 1000) + ':' +
            scaled(c.volumeL, 100) + ':' + scaled(c.startPressureBar, 10) + ':' + flag(c.enabled) +
            ':' + scaledOrDash(c.switchPpO2, 1000);
    return text;
}

std::string modelText(const PlanSettings& s) {
    std::string text;
    // A model that is neither of these two adds nothing, leaving at most the gfs part.
    if (const auto* gf = s.model.buhlmann()) {
        text = "gf" + std::to_string(gf->low) + "/" + std::to_string(gf->high);
    } else if (const auto* vpm = s.model.vpm()) {
        text = "vpm" + std::to_string(vpm->conservatism);
    }
    if (s.gfsHigh) {
        text += "/gfs" + std::to_string(*s.gfsHigh);
    }
    return text;
}

std::string profileText(const PlanSettings& s) {
    // When the stop is off, its minutes and depth are left out, so editing them then does not
    // count as a change. A 3 minute stop at 5 m gives "1:30:50".
    const std::string safety =
        s.safetyStop ? "1:" + scaled(s.safetyStopMinutes, 10) + ":" + scaled(s.safetyStopDepth, 10)
                     : "0";
    const std::string airBreaks = s.airBreaks ? "1:" + scaled(s.airBreakOnMinutes, 10) + ":" +
                                                    scaled(s.airBreakOffMinutes, 10)
                                              : "0";
    return scaled(s.descentRate, 10) + "/" + scaled(s.ascentRate, 10) + "/" +
           scaled(s.finalAscentRate, 10) + "/" + scaled(s.lastStopDepth, 10) + "/" +
           scaled(s.stopIncrement, 10) + "/" + scaled(s.gasSwitchMinutes, 10) + "/" +
           scaledOrDash(s.ccrStopsAscentRate, 10) + "/" + safety + "/" + airBreaks;
}

std::string paddingText(const PlanSettings& s) {
    // Absent and empty padding mean the same here and must give the same text.
    if (!s.stopPadding || s.stopPadding->empty()) {
        return "-";
    }
    auto entries = *s.stopPadding;
    // Works on a sorted copy, so the stored order of the depths does not matter: 2 minutes at 6 m
    // and 5 minutes at 3 m give "30x50,60x20" either way round. Entries at equal depth keep their
    // stored order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const StopPadding& a, const StopPadding& b) { return a.depthM < b.depthM; });
    return joined(entries, ',', [](const StopPadding& p) {
        return scaled(p.depthM, 10) + "x" + scaled(p.minutes, 10);
    });
}

std::string bailoutText(const PlanSettings& s) {
    const std::string lost =
        s.bailoutLostCylinderId ? s.bailoutLostCylinderId->lowercaseText() : std::string("-");
    // Three states are kept apart: "-" for not set, "0" for false and "1" for true.
    const std::string turn = s.bailoutTurnPoint ? flag(*s.bailoutTurnPoint) : std::string("-");
    return scaled(s.bailoutDelayMinutes, 10) + "/" + std::to_string(s.bailoutLevel) + "/" +
           scaledOrDash(s.bailoutAfterMinutes, 10) + "/" + lost + "/" + turn + "/" +
           scaled(s.bubbleCheckMin, 10) + ":" + scaled(s.bubbleCheckDepth, 10);
}

std::string ccrText(const PlanInput& input) {
    // On open circuit the loop settings have no effect on the text, so changing them does not
    // alter this condition.
    if (!input.isCCR()) {
        return "-";
    }
    const auto& s = input.settings;
    const std::string byDepth =
        s.setpointByDepth
            ? "1:" + scaled(s.descentLowSetpoint, 100) + ":" + scaled(s.descentSwitchDepth, 10) +
                  ":" + scaled(s.ascentLowSetpoint, 100) + ":" + scaled(s.ascentSwitchDepth, 10)
            : "0";
    // Unlike the padding, these are joined in stored order, so reordering them counts as a change.
    // A setpoint of 1.3 at 6 m gives "130@60".
    const std::string manual =
        s.manualSetpoints && !s.manualSetpoints->empty()
            ? joined(*s.manualSetpoints, ',',
                     [](const ManualSetpoint& m) {
                         return scaled(m.setpoint, 100) + "@" + scaled(m.depthM, 10);
                     })
            : std::string("-");
    return scaled(s.bottomSetpoint, 100) + "/" + scaled(s.decoSetpoint, 100) + "/" +
           scaled(s.ccrO2Lpm, 100) + "/" + scaled(s.ccrDiluentLpm, 10) + "/" +
           scaled(s.loopVolumeL, 10) + "/" + byDepth + "/" + manual;
}

/// The text of each standard condition key; "water" and "altitude", "ppO2" and "end",
/// "profile" and "padding" share one.
std::optional<TextId> changedTextId(std::string_view key) {
    namespace T = GasAgencyText;
    static constexpr std::pair<std::string_view, TextId> texts[] = {
        {"config", T::condConfig},   {"levels", T::condRoute},    {"water", T::condEnv},
        {"altitude", T::condEnv},    {"model", T::condDeco},      {"sac", T::condSac},
        {"reserve", T::condReserve}, {"ppO2", T::condLimits},     {"end", T::condLimits},
        {"profile", T::condProfile}, {"padding", T::condProfile}, {"bailout", T::condBailout},
        {"ccr", T::condCcr},         {"rules", T::condRules},     {"agency", T::condAgency},
    };
    for (const auto& [name, id] : texts) {
        if (name == key) {
            return id;
        }
    }
    // A key without an entry has no sentence; changedText skips it.
    return std::nullopt;
}

} // namespace

// Cylinder order is part of the key, because levels refer to cylinders by position. Of each level
// only the cylinder index is used; depths and durations belong to the conditions.
std::string GasSetReview::setKey(const PlanInput& input) {
    std::string key = joined(input.cylinders, ';', cylinderText);
    key += '|';
    key += joined(input.levels, ',',
                  [](const DiveLevel& level) { return std::to_string(level.cylinderIndex); });
    // The oxygen cylinder's size and pressure are held in the settings, not in the cylinder list,
    // so they are added separately.
    if (input.isCCR()) {
        key += "|O2:" + scaled(input.settings.ccrO2CylinderL, 100) + ":" +
               scaled(input.settings.ccrO2CylinderBar, 10);
    }
    return key;
}

std::map<std::string, std::string> GasSetReview::conditions(const PlanInput& input) {
    const auto& s = input.settings;
    std::map<std::string, std::string> c;
    c["config"] = input.isCCR() ? std::string("ccr") : std::string(toString(s.ocConfiguration));
    c["levels"] = joined(input.levels, ';', [](const DiveLevel& level) {
        return scaled(level.depthM, 10) + "x" + scaled(level.durationMin, 10);
    });
    c["water"] = std::string(toString(input.env.water()));
    c["altitude"] = scaled(input.env.altitudeM(), 10);
    c["model"] = modelText(s);
    // The bottom and deco rates are the calculated ones, so a settings change that leaves both the
    // same does not show here. The bailout rate is taken as stored, with a dash when absent.
    c["sac"] = scaled(s.calcSacBottom(), 10) + "/" + scaled(s.calcSacDeco(), 10) + "/" +
               scaledOrDash(s.bailoutSAC, 10);
    c["reserve"] = scaled(s.reserveBar, 10);
    c["ppO2"] = scaled(s.bottomPpO2Max, 100) + "/" + scaled(s.decoSwitchPpO2, 100);
    c["end"] = scaled(s.endLimit, 10) + "/" + flag(s.o2Narcotic);
    c["profile"] = profileText(s);
    c["padding"] = paddingText(s);
    c["bailout"] = bailoutText(s);
    c["ccr"] = ccrText(input);
    // The two modes fall back differently: anything but density reads as "agency" for the gas, and
    // anything but agency reads as "density" for the diluent.
    c["rules"] = std::string(s.gasSetGasMode == GasSelectionMode::density ? "density" : "agency") +
                 "/" + (s.gasSetDiluentMode == GasSelectionMode::agency ? "agency" : "density");
    c["agency"] = s.gasSetAgency.value_or("-") + "/" + s.gasSetProgram.value_or("-");
    return c;
}

std::vector<std::string> GasSetReview::changedKeys(const std::map<std::string, std::string>& old,
                                                   const std::map<std::string, std::string>& now) {
    const auto isStandard = [](const std::string& key) {
        return std::find(conditionKeys.begin(), conditionKeys.end(), key) != conditionKeys.end();
    };
    // Standard keys come first in the order of conditionKeys, which fixes the order of the result
    // and of the sentences built from it.
    std::vector<std::string> candidates(conditionKeys.begin(), conditionKeys.end());
    // Collects keys from either map that are not standard, so that they are compared too. The set
    // removes duplicates and sorts them.
    std::set<std::string> extra;
    for (const auto* side : {&old, &now}) {
        for (const auto& entry : *side) {
            if (!isStandard(entry.first)) {
                extra.insert(entry.first);
            }
        }
    }
    candidates.insert(candidates.end(), extra.begin(), extra.end());

    std::vector<std::string> changed;
    for (const auto& key : candidates) {
        const auto a = old.find(key);
        const auto b = now.find(key);
        const bool inOld = a != old.end();
        const bool inNew = b != now.end();
        // A key present on one side only counts as changed; one missing from both does not.
        if (inOld != inNew || (inOld && a->second != b->second)) {
            changed.push_back(key);
        }
    }
    return changed;
}

std::vector<std::string> GasSetReview::changedText(const std::map<std::string, std::string>& old,
                                                   const std::map<std::string, std::string>& now) {
    std::vector<int> seen;
    std::vector<std::string> texts;
    for (const auto& key : changedKeys(old, now)) {
        const auto id = changedTextId(key);
        // Several keys can share a sentence: if both water and altitude changed, the text appears
        // once, at the place of the first. A key without a text is passed over, so this list can
        // be empty although changedKeys reports a change.
        if (!id || std::find(seen.begin(), seen.end(), id->value) != seen.end()) {
            continue;
        }
        seen.push_back(id->value);
        texts.push_back(I18n::text(*id));
    }
    return texts;
}

} // namespace ostrakel
