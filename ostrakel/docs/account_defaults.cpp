// The plan defaults that follow the user's account: reading, merging and comparing the
// account's object, and deciding what a device does when it receives one.
#include "ostrakel/docs/account_defaults.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/settings.hpp"

#include <cmath>
#include <utility>

namespace ostrakel {

namespace {

constexpr double sacMin = 5;
constexpr double sacMax = 60;

std::optional<double> number(const AnyJSON::Object& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    const double* value = it->second.asNumber();
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return *value;
}

std::optional<double> within(const AnyJSON::Object& object, std::string_view key, double lo,
                             double hi) {
    const auto value = number(object, key);
    return value && *value >= lo && *value <= hi ? value : std::nullopt;
}

/// The account's Bühlmann gradient factors when both round into 5 ... 100 and high is not
/// below low.
std::optional<std::pair<std::int64_t, std::int64_t>> gradientFactors(const AnyJSON::Object& o) {
    const auto it = o.find(std::string_view("model"));
    if (it == o.end()) {
        return std::nullopt;
    }
    const auto* model = it->second.asObject();
    if (!model) {
        return std::nullopt;
    }
    const auto type = model->find(std::string_view("type"));
    if (type == model->end() || !type->second.asString() ||
        *type->second.asString() != "buhlmannGF") {
        return std::nullopt;
    }
    const auto lowValue = number(*model, "low");
    const auto highValue = number(*model, "high");
    if (!lowValue || !highValue) {
        return std::nullopt;
    }
    const auto low = roundedInt64(*lowValue);
    const auto high = roundedInt64(*highValue);
    if (!low || !high || *low < 5 || *low > 100 || *high < 5 || *high > 100 || *high < *low) {
        return std::nullopt;
    }
    return std::pair{*low, *high};
}

const AnyJSON::Object* objectOf(const std::optional<AnyJSON>& value) {
    return value ? value->asObject() : nullptr;
}

} // namespace

std::string AccountDefaultsChoice::title() const {
    return OwUiText::text("tc2DefaultsTitle");
}
std::string AccountDefaultsChoice::text() const {
    return OwUiText::text("tc2DefaultsText", mine, account);
}
std::string AccountDefaultsChoice::keep() const {
    return OwUiText::text("tc2DefaultsKeep");
}
std::string AccountDefaultsChoice::take() const {
    return OwUiText::text("tc2DefaultsTake");
}
std::string AccountDefaultsChoice::taken() {
    return OwUiText::text("tc2DefaultsTaken");
}

std::string AccountDefaultsTransfer::title() const {
    return OwUiText::text("tc2TransferTitle");
}
std::string AccountDefaultsTransfer::text() const {
    return OwUiText::text("tc2TransferText", mine);
}
std::string AccountDefaultsTransfer::yes() const {
    return OwUiText::text("tc2TransferYes");
}
std::string AccountDefaultsTransfer::no() const {
    return OwUiText::text("tc2TransferNo");
}

namespace AccountDefaults {

bool isOn(const Settings& defaults) {
    return switchOn(defaults, switchKey);
}

Adopted adopt(const std::optional<AnyJSON>& account, const PlanDefaults& local) {
    const auto* object = objectOf(account);
    if (!object) {
        return {local, std::nullopt};
    }
    Adopted out{local, std::nullopt};
    auto& d = out.defaults;
    if (const auto gf = gradientFactors(*object)) {
        d.gfLow = gf->first;
        d.gfHigh = gf->second;
    }
    if (const auto v = within(*object, "sacBottom", sacMin, sacMax)) {
        d.sacBottom = *v;
    }
    if (const auto v = within(*object, "sacDeco", sacMin, sacMax)) {
        d.sacDeco = *v;
    }
    if (const auto v =
            within(*object, "sacBottomFactor", PlanDefaults::factorMin, PlanDefaults::factorMax)) {
        d.sacBottomFactor = *v;
    }
    if (const auto v =
            within(*object, "sacDecoFactor", PlanDefaults::factorMin, PlanDefaults::factorMax)) {
        d.sacDecoFactor = *v;
    }
    if (const auto it = object->find(std::string_view("waterDensity")); it != object->end()) {
        if (it->second.isNull()) {
            d.waterDensity.reset();
        } else if (const auto v = number(*object, "waterDensity"); v && WaterDensity::isValid(*v)) {
            d.waterDensity = WaterDensity::rounded(*v);
        }
    }
    if (const auto it = object->find(std::string_view("units"));
        it != object->end() && it->second.asString()) {
        const auto& units = *it->second.asString();
        if (units == "metric") {
            out.units = UnitSystem::metric;
        } else if (units == "imperial") {
            out.units = UnitSystem::imperial;
        }
    }
    return out;
}

AnyJSON merged(const std::optional<AnyJSON>& account, const PlanDefaults& local, UnitSystem units) {
    AnyJSON::Object out;
    if (const auto* object = objectOf(account)) {
        out = *object;
    }
    bool vpm = false;
    if (const auto model = out.find(std::string_view("model")); model != out.end()) {
        if (const auto* type = model->second.find("type"); type && type->asString()) {
            vpm = *type->asString() == "vpmB";
        }
    }
    if (!vpm) {
        out["model"] = AnyJSON::Object{{"type", "buhlmannGF"},
                                       {"low", static_cast<double>(local.gfLow)},
                                       {"high", static_cast<double>(local.gfHigh)}};
    }
    out["sacBottom"] = local.sacBottom;
    out["sacDeco"] = local.sacDeco;
    if (out.contains(std::string_view("sacBottomFactor")) ||
        local.sacBottomFactor != PlanDefaults::ruleBottomFactor) {
        out["sacBottomFactor"] = local.sacBottomFactor;
    }
    if (out.contains(std::string_view("sacDecoFactor")) ||
        local.sacDecoFactor != PlanDefaults::ruleDecoFactor) {
        out["sacDecoFactor"] = local.sacDecoFactor;
    }
    if (local.waterDensity) {
        const double density = WaterDensity::rounded(*local.waterDensity);
        out["waterDensity"] = density;
        out["water"] = density <= 1.009 ? "fresh" : density <= 1.024 ? "en13319" : "salt";
    } else if (out.contains(std::string_view("waterDensity"))) {
        out["waterDensity"] = nullptr;
    }
    out["units"] = units == UnitSystem::imperial ? "imperial" : "metric";
    return out;
}

std::vector<std::string> conflicts(const std::optional<AnyJSON>& account,
                                   const PlanDefaults& local) {
    std::vector<std::string> out;
    const auto* object = objectOf(account);
    if (!object) {
        return out;
    }
    const PlanDefaults builtIn;
    if (const auto gf = gradientFactors(*object);
        gf && *gf != std::pair{local.gfLow, local.gfHigh} &&
        std::pair{local.gfLow, local.gfHigh} != std::pair{builtIn.gfLow, builtIn.gfHigh}) {
        out.emplace_back("model");
    }
    const auto differs = [&](std::string_view key, double mine, double standard) {
        const auto theirs = number(*object, key);
        if (theirs && *theirs != mine && mine != standard) {
            out.emplace_back(key);
        }
    };
    differs("sacBottom", local.sacBottom, builtIn.sacBottom);
    differs("sacDeco", local.sacDeco, builtIn.sacDeco);
    differs("sacBottomFactor", local.sacBottomFactor, builtIn.sacBottomFactor);
    differs("sacDecoFactor", local.sacDecoFactor, builtIn.sacDecoFactor);
    if (const auto theirs = number(*object, "waterDensity");
        theirs && local.waterDensity &&
        WaterDensity::rounded(*theirs) != WaterDensity::rounded(*local.waterDensity)) {
        out.emplace_back("waterDensity");
    }
    return out;
}

std::string line(const PlanDefaults& defaults) {
    std::string out = "RMV ";
    out += WaterDensity::decimalText(defaults.sacBottom, 1);
    out += " / ";
    out += WaterDensity::decimalText(defaults.sacDeco, 1);
    out += ' ';
    out += I18n::text(28);
    out += " \u00b7 ";
    out += defaults.homeLine(std::nullopt, std::nullopt);
    return out;
}

std::string lineOfAccount(const std::optional<AnyJSON>& account) {
    return line(adopt(account, PlanDefaults{}).defaults);
}

} // namespace AccountDefaults

AccountDefaultsPull AccountDefaultsPull::decide(bool switchOn,
                                                const std::optional<AnyJSON>& account,
                                                const PlanDefaults& local, UnitSystem localUnits,
                                                const std::string& who,
                                                const std::optional<std::string>& met) {
    if (!switchOn) {
        return {None{}};
    }
    if (objectOf(account)) {
        auto values = AccountDefaults::adopt(account, local);
        const bool quiet =
            who.empty() || met == who || AccountDefaults::conflicts(account, local).empty();
        if (quiet) {
            if (values.defaults == local && (!values.units || *values.units == localUnits)) {
                return {None{}};
            }
            return {Adopt{std::move(values)}};
        }
        return {Ask{AccountDefaultsChoice{AccountDefaults::line(local),
                                          AccountDefaults::lineOfAccount(account)},
                    std::move(values)}};
    }
    const bool offer = local != PlanDefaults{} || localUnits == UnitSystem::imperial;
    if (!who.empty() && met != who && offer) {
        return {OfferTransfer{AccountDefaultsTransfer{AccountDefaults::line(local)}}};
    }
    return {None{}};
}

} // namespace ostrakel
