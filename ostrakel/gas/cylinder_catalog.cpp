// The cylinder catalogue: commercial models, twin sets, labels, picker groups and the diver's
// weighting settings.
#include "ostrakel/gas/cylinder_catalog.hpp"

#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ostrakel::Cylinders {

namespace {

using Json = nlohmann::json;

/// "Twin set · {0} × {1}": the count and one cylinder's imperial size.
constexpr TextId twinImperialText{27500};

const Json* member(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

/// A JSON number that is finite; booleans are no numbers.
std::optional<double> numberMember(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    const double d = value->get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<std::string> textMember(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

bool flag(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

/// The integer part of a count; a count beyond the integer range cannot describe a set.
std::optional<int> count(const Json& object, std::string_view key) {
    const auto value = numberMember(object, key);
    if (!value) {
        return std::nullopt;
    }
    const double whole = std::trunc(*value);
    if (whole < static_cast<double>(std::numeric_limits<int>::min()) ||
        whole > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

std::optional<Model> readModel(const Json& object) {
    auto id = textMember(object, "id");
    auto maker = textMember(object, "maker");
    auto name = textMember(object, "name");
    const auto material = textMember(object, "material");
    const auto water = numberMember(object, "waterVolumeL");
    const auto pressure = numberMember(object, "workingPressureBar");
    const auto mass = numberMember(object, "massKg");
    if (!id || !maker || !name || !material || !water || !pressure || !mass) {
        return std::nullopt;
    }
    const auto kind = cylinderMaterialFromString(*material);
    if (!kind) {
        return std::nullopt;
    }
    Model model;
    model.id = std::move(*id);
    model.maker = std::move(*maker);
    model.name = std::move(*name);
    model.material = *kind;
    model.waterVolumeL = *water;
    model.workingPressureBar = *pressure;
    model.massKg = *mass;
    model.massIncludesValve = flag(object, "massIncludesValve");
    model.emptyBuoyancySaltKg = numberMember(object, "emptyBuoyancySaltKg");
    model.buoyancyIncludesValve = flag(object, "buoyancyIncludesValve");
    model.derivation = textMember(object, "derivation");
    model.sourceUrl = textMember(object, "sourceUrl").value_or("");
    model.sourceTitle = textMember(object, "sourceTitle").value_or("");
    model.design = textMember(object, "design");
    model.sourceTier = textMember(object, "sourceTier");
    model.discontinued = flag(object, "discontinued");
    model.buoyancyIncludesBoot = flag(object, "buoyancyIncludesBoot");
    return model;
}

std::optional<Twin> readTwin(const Json& object) {
    auto id = textMember(object, "id");
    auto of = textMember(object, "of");
    const auto n = count(object, "count");
    const auto manifold = numberMember(object, "manifoldMassKg");
    const auto bands = numberMember(object, "bandsMassKg");
    if (!id || !of || !n || !manifold || !bands) {
        return std::nullopt;
    }
    Twin twin;
    twin.id = std::move(*id);
    twin.of = std::move(*of);
    twin.count = *n;
    twin.manifoldMassKg = *manifold;
    twin.manifoldSourceUrl = textMember(object, "manifoldSourceUrl").value_or("");
    twin.manifoldSourceTitle = textMember(object, "manifoldSourceTitle").value_or("");
    twin.bandsMassKg = *bands;
    twin.bandsSourceUrl = textMember(object, "bandsSourceUrl").value_or("");
    twin.bandsSourceTitle = textMember(object, "bandsSourceTitle").value_or("");
    return twin;
}

/// The array under `key` when every element is an object; one stray element drops it all.
const Json* objectArray(const Json& doc, std::string_view key) {
    const Json* value = member(doc, key);
    if (!value || !value->is_array()) {
        return nullptr;
    }
    for (const auto& element : *value) {
        if (!element.is_object()) {
            return nullptr;
        }
    }
    return value;
}

/// floor(x · scale + 0.5) / scale, the rounding every cylinder text uses.
double roundedTo(double x, double scale) {
    return std::floor(x * scale + 0.5) / scale;
}

std::string volumeText(const Model& model) {
    return I18n::number(roundedTo(model.waterVolumeL, 10));
}

std::string pressureText(const Model& model) {
    return I18n::number(roundedTo(model.workingPressureBar, 1));
}

/// The figure as the catalogue file writes it: "12", "8.5".
std::string fileNumber(double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

/// Some makers sell a cylinder by its metric size alone ("12 L 232 bar"): that name is a
/// figure, not a name, and the diver reads the figure once, in his own units and language.
bool namedBySize(const Model& model) {
    return model.name == fileNumber(roundedTo(model.waterVolumeL, 10)) + " L " +
                             fileNumber(roundedTo(model.workingPressureBar, 1)) + " bar";
}

/// An imperial cylinder as the rest of the application names it: the free gas it holds at its
/// working pressure, and that pressure ("81 cu ft @ 3 002 psi").
std::string imperialSize(double litres, const Model& model) {
    return NumberFieldRules::cylinderSizeText(litres, model.workingPressureBar) + " @ " +
           Units::format(model.workingPressureBar, UnitQuantity::pressure, 0);
}

/// "3442 psi" for `unit` "psi": a figure and the unit, nothing else.
bool isPressure(std::string_view part, std::string_view unit) {
    while (!part.empty() && part.front() == ' ') {
        part.remove_prefix(1);
    }
    while (!part.empty() && part.back() == ' ') {
        part.remove_suffix(1);
    }
    if (part.size() <= unit.size() + 1 || !part.ends_with(unit)) {
        return false;
    }
    part.remove_suffix(unit.size());
    if (part.back() != ' ') {
        return false;
    }
    part.remove_suffix(1);
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

/// A model's own name without the pressure it gives in the other unit system: "HP100 (FX100,
/// 3442 psi)" beside a size in bar reads "HP100 (FX100)", so that a row speaks one system.
std::string nameInUnits(const std::string& name) {
    const std::string_view foreign = Units::isImperial() ? "bar" : "psi";
    const auto open = name.find('(');
    const auto close = name.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return name;
    }
    const std::string_view inside = std::string_view(name).substr(open + 1, close - open - 1);
    std::string kept;
    bool dropped = false;
    std::size_t from = 0;
    while (from <= inside.size()) {
        const auto comma = std::min(inside.find(',', from), inside.size());
        auto part = inside.substr(from, comma - from);
        if (isPressure(part, foreign)) {
            dropped = true;
        } else {
            while (!part.empty() && part.front() == ' ') {
                part.remove_prefix(1);
            }
            kept += kept.empty() ? "" : ", ";
            kept += part;
        }
        from = comma + 1;
    }
    if (!dropped) {
        return name;
    }
    std::string out = name.substr(0, open);
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    if (!kept.empty()) {
        out += " (" + kept + ")";
    }
    return out + name.substr(close + 1);
}

/// The label of a model named by its size: that size, then what `modelName` adds.
std::string sizeLabel(const Model& model) {
    Model sized = model;
    sized.name = Units::isImperial()
                     ? imperialSize(model.waterVolumeL, model)
                     : volumeText(model) + " " + Units::label(UnitQuantity::gasVolume) + " · " +
                           pressureText(model) + " " + Units::label(UnitQuantity::pressure);
    return modelName(sized);
}

std::optional<double> massSetting(const Settings& settings, std::string_view key, double fallback) {
    const auto stored = settings.doubleValue(key);
    if (!stored) {
        return fallback;
    }
    if (*stored > 0 && *stored <= 5) {
        return *stored;
    }
    return std::nullopt;
}

} // namespace

const Model* Catalog::model(std::string_view id) const {
    const auto it =
        std::find_if(models.begin(), models.end(), [&](const Model& m) { return m.id == id; });
    return it == models.end() ? nullptr : &*it;
}

const Model* Catalog::model(const std::optional<std::string>& id) const {
    return id ? model(std::string_view(*id)) : nullptr;
}

const Twin* Catalog::twin(std::string_view id) const {
    const auto it =
        std::find_if(twins.begin(), twins.end(), [&](const Twin& t) { return t.id == id; });
    return it == twins.end() ? nullptr : &*it;
}

const Twin* Catalog::twin(const std::optional<std::string>& id) const {
    return id ? twin(std::string_view(*id)) : nullptr;
}

Catalog parseCatalog(std::string_view data) {
    Json doc;
    try {
        doc = parseJson(data);
    } catch (const JsonReadError&) {
        doc = Json::object();
    }
    if (!doc.is_object()) {
        doc = Json::object();
    }
    Catalog catalog;
    if (const Json* models = objectArray(doc, "models")) {
        catalog.models.reserve(models->size());
        for (const auto& object : *models) {
            if (auto model = readModel(object)) {
                catalog.models.push_back(std::move(*model));
            }
        }
    }
    if (const Json* twins = objectArray(doc, "twins")) {
        catalog.twins.reserve(twins->size());
        for (const auto& object : *twins) {
            if (auto twin = readTwin(object)) {
                catalog.twins.push_back(std::move(*twin));
            }
        }
    }
    catalog.steelDensity = numberMember(doc, "steelDensity").value_or(catalog.steelDensity);
    catalog.valveMetalDensity =
        numberMember(doc, "valveMetalDensity").value_or(catalog.valveMetalDensity);
    catalog.referenceModel = textMember(doc, "referenceModel").value_or(catalog.referenceModel);
    catalog.bandsMetalDensity =
        numberMember(doc, "bandsMetalDensity").value_or(catalog.bandsMetalDensity);
    catalog.defaultValveKg = numberMember(doc, "defaultValveKg").value_or(catalog.defaultValveKg);
    catalog.defaultRegulatorKg =
        numberMember(doc, "defaultRegulatorKg").value_or(catalog.defaultRegulatorKg);
    return catalog;
}

const Catalog& catalog() {
    static const Catalog shared = [] {
        const auto bytes = ResourceBundle::shared().readBytes("cylinders-catalog", "json");
        return parseCatalog(bytes ? std::string_view(*bytes) : std::string_view());
    }();
    return shared;
}

const Twin* twin(const CylinderBody& body, const Catalog& catalog) {
    return catalog.twin(body.modelId);
}

const Model* modelOf(const CylinderBody* body, const Catalog& catalog) {
    if (!body) {
        return nullptr;
    }
    if (const Twin* set = catalog.twin(body->modelId)) {
        return catalog.model(std::string_view(set->of));
    }
    return catalog.model(body->modelId);
}

const Model* modelOf(const std::optional<CylinderBody>& body, const Catalog& catalog) {
    return modelOf(body ? &*body : nullptr, catalog);
}

int regulators(const Cylinder& cylinder, const Catalog& catalog) {
    return cylinder.body && catalog.twin(cylinder.body->modelId) ? 2 : 1;
}

std::string modelName(const Model& model) {
    std::string name = nameInUnits(model.name);
    if (model.design == "2023") {
        name += " (" + text("DESIGN_2023") + ")";
    } else if (model.design == "pre2023") {
        name += " (" + text("DESIGN_OLD") + ")";
    }
    if (model.discontinued) {
        name += " (" + text("DISCONTINUED") + ")";
    }
    return name;
}

std::optional<std::string> label(const CylinderBody& body, const Catalog& catalog) {
    if (const Twin* set = catalog.twin(body.modelId)) {
        const Model* base = catalog.model(std::string_view(set->of));
        if (!base) {
            return std::nullopt;
        }
        if (Units::isImperial()) {
            return I18n::text(twinImperialText, set->count,
                              imperialSize(base->waterVolumeL, *base)) +
                   " (" + base->maker + ")";
        }
        return text("TWIN_LABEL", volumeText(*base), pressureText(*base)) + " (" + base->maker +
               ")";
    }
    if (const Model* model = catalog.model(body.modelId)) {
        if (namedBySize(*model)) {
            return sizeLabel(*model);
        }
        if (Units::isImperial()) {
            return modelName(*model) + " · " + imperialSize(model->waterVolumeL, *model);
        }
        return text("LABEL_MODEL", modelName(*model), volumeText(*model), pressureText(*model));
    }
    if (!body.modelId) {
        return text("OWN_LABEL", body.material ? materialText(*body.material) : "—");
    }
    return std::nullopt;
}

std::optional<std::string> label(const std::optional<CylinderBody>& body, const Catalog& catalog) {
    return body ? label(*body, catalog) : std::nullopt;
}

std::vector<std::string> notes(const CylinderBody& body, const Catalog& catalog) {
    std::vector<std::string> out;
    const Model* model = modelOf(&body, catalog);
    if (!model) {
        return out;
    }
    const auto name = label(body, catalog);
    if (!name) {
        return out;
    }
    if (model->derivation == "steelDensity") {
        out.push_back(text("DERIVED", *name));
    } else if (model->derivation == "fromFull") {
        out.push_back(text("DERIVED_FULL", *name));
    } else if (model->derivation == "from35bar") {
        out.push_back(text("DERIVED_35", *name));
    }
    if (model->sourceTier == "shop") {
        out.push_back(text("SHOP_NOTE", *name));
    }
    if (model->buoyancyIncludesBoot) {
        out.push_back(text("PASSPORT_BOOT", *name));
    }
    return out;
}

std::vector<ChoiceGroup> choiceGroups(const Catalog& catalog) {
    struct MaterialGroup {
        CylinderMaterial material;
        std::string_view key;
    };
    constexpr MaterialGroup order[] = {{CylinderMaterial::aluminium, "GROUP_ALU"},
                                       {CylinderMaterial::steel, "GROUP_STEEL"}};
    std::vector<ChoiceGroup> groups;
    for (const auto& [material, key] : order) {
        std::vector<std::string_view> makers;
        for (const Model& model : catalog.models) {
            if (model.material == material &&
                std::find(makers.begin(), makers.end(), model.maker) == makers.end()) {
                makers.push_back(model.maker);
            }
        }
        const std::string title = text(key);
        for (const std::string_view maker : makers) {
            ChoiceGroup group;
            group.id = std::string(key) + std::string(maker);
            group.title = title + " · " + std::string(maker);
            for (const Model& model : catalog.models) {
                if (model.material != material || model.maker != maker) {
                    continue;
                }
                CylinderBody only;
                only.modelId = model.id;
                group.items.push_back({model.id, label(only, catalog).value_or(model.name)});
            }
            groups.push_back(std::move(group));
        }
    }
    ChoiceGroup twins{"GROUP_TWIN", text("GROUP_TWIN"), {}};
    for (const Twin& set : catalog.twins) {
        CylinderBody only;
        only.modelId = set.id;
        twins.items.push_back({set.id, label(only, catalog).value_or(set.id)});
    }
    groups.push_back(std::move(twins));
    return groups;
}

std::optional<Size> size(std::string_view id, const Catalog& catalog) {
    if (const Twin* set = catalog.twin(id)) {
        const Model* base = catalog.model(std::string_view(set->of));
        if (!base) {
            return std::nullopt;
        }
        return Size{static_cast<double>(set->count) * base->waterVolumeL, base->workingPressureBar};
    }
    if (const Model* model = catalog.model(id)) {
        return Size{model->waterVolumeL, model->workingPressureBar};
    }
    return std::nullopt;
}

std::optional<double> stampedDefault(const std::optional<std::string>& id, const Catalog& catalog) {
    CylinderBody only;
    only.modelId = id;
    const Model* model = modelOf(&only, catalog);
    if (!model || model->emptyBuoyancySaltKg) {
        return std::nullopt;
    }
    return model->massKg;
}

std::optional<double> hardwareDefault(const std::optional<std::string>& id,
                                      const Catalog& catalog) {
    const Twin* set = catalog.twin(id);
    if (!set) {
        return std::nullopt;
    }
    return roundedTo(set->manifoldMassKg + set->bandsMassKg, 100);
}

CylinderBody body(const std::string& modelId, std::optional<double> stampedKg,
                  std::optional<double> hardwareKg, const Catalog& catalog) {
    CylinderBody out;
    out.modelId = modelId;
    const Model* model = modelOf(&out, catalog);
    if (model && !model->emptyBuoyancySaltKg && stampedKg &&
        std::abs(*stampedKg - model->massKg) > 1e-9) {
        out.stampedMassKg = stampedKg;
    }
    const Twin* set = catalog.twin(std::string_view(modelId));
    if (set && hardwareKg &&
        std::abs(*hardwareKg - (set->manifoldMassKg + set->bandsMassKg)) > 0.005) {
        out.hardwareKg = hardwareKg;
    }
    return out;
}

bool isOn(const Settings& settings) {
    return settings.boolValue(gateKey).value_or(true);
}

double endBarSetting(const Settings& settings, std::optional<double> reserveBar) {
    // The default is the plan's own reserve; without a plan, the reserve's round figure in the
    // diver's units, as a new plan's is: 750 psi in imperial, never 725.
    const double fallback =
        reserveBar && std::isfinite(*reserveBar) && *reserveBar >= 0 && *reserveBar <= 300
            ? *reserveBar
            : Units::roundDefault(defaultEndBar, UnitQuantity::pressure);
    const auto stored = settings.doubleValue(endBarKey);
    if (!stored) {
        return fallback;
    }
    return *stored >= 0 && *stored <= 300 ? *stored : fallback;
}

std::optional<double> valveSetting(const Settings& settings, const Catalog& catalog) {
    return massSetting(settings, valveKey, catalog.defaultValveKg);
}

std::optional<double> regulatorSetting(const Settings& settings, const Catalog& catalog) {
    return massSetting(settings, regulatorKey, catalog.defaultRegulatorKg);
}

} // namespace ostrakel::Cylinders

std::size_t std::hash<ostrakel::Cylinders::Model>::operator()(
    const ostrakel::Cylinders::Model& model) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::string>{}(model.id));
    hashCombine(seed, std::hash<std::string>{}(model.maker));
    hashCombine(seed, std::hash<std::string>{}(model.name));
    hashCombine(seed, static_cast<std::size_t>(model.material));
    hashCombine(seed, hashDouble(model.waterVolumeL));
    hashCombine(seed, hashDouble(model.workingPressureBar));
    hashCombine(seed, hashDouble(model.massKg));
    hashCombine(seed, model.massIncludesValve ? 1u : 0u);
    ostrakel::hashOptionalDouble(seed, model.emptyBuoyancySaltKg);
    hashCombine(seed, model.buoyancyIncludesValve ? 1u : 0u);
    ostrakel::hashOptional(seed, model.derivation);
    hashCombine(seed, std::hash<std::string>{}(model.sourceUrl));
    hashCombine(seed, std::hash<std::string>{}(model.sourceTitle));
    ostrakel::hashOptional(seed, model.design);
    ostrakel::hashOptional(seed, model.sourceTier);
    hashCombine(seed, model.discontinued ? 1u : 0u);
    hashCombine(seed, model.buoyancyIncludesBoot ? 1u : 0u);
    return seed;
}

std::size_t std::hash<ostrakel::Cylinders::Twin>::operator()(
    const ostrakel::Cylinders::Twin& twin) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::string>{}(twin.id));
    hashCombine(seed, std::hash<std::string>{}(twin.of));
    hashCombine(seed, std::hash<int>{}(twin.count));
    hashCombine(seed, ostrakel::hashDouble(twin.manifoldMassKg));
    hashCombine(seed, std::hash<std::string>{}(twin.manifoldSourceUrl));
    hashCombine(seed, std::hash<std::string>{}(twin.manifoldSourceTitle));
    hashCombine(seed, ostrakel::hashDouble(twin.bandsMassKg));
    hashCombine(seed, std::hash<std::string>{}(twin.bandsSourceUrl));
    hashCombine(seed, std::hash<std::string>{}(twin.bandsSourceTitle));
    return seed;
}

std::size_t std::hash<ostrakel::Cylinders::Choice>::operator()(
    const ostrakel::Cylinders::Choice& choice) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(choice.id));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(choice.label));
    return seed;
}

std::size_t std::hash<ostrakel::Cylinders::ChoiceGroup>::operator()(
    const ostrakel::Cylinders::ChoiceGroup& group) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(group.id));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(group.title));
    for (const auto& item : group.items) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::Cylinders::Choice>{}(item));
    }
    return seed;
}
