// The in-application help: parameter cards, glossary, tours, help screens and help texts.
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/help_unit_variant.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/ordered_json.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <charconv>
#include <limits>

namespace ostrakel::HelpText {

namespace {

const OrderedJSON& emptyObject() {
    static const OrderedJSON empty = *OrderedJSON::parse("{}");
    return empty;
}

OrderedJSON document(std::optional<std::string_view> bytes) {
    if (bytes) {
        if (auto parsed = OrderedJSON::parse(*bytes)) {
            return std::move(*parsed);
        }
    }
    return emptyObject();
}

/// The first member of each key of an object, found in constant time: the resources may be
/// wide, and looking every id up by a walk would take quadratic time.
std::unordered_map<std::string_view, const OrderedJSON*> firstMembers(const OrderedJSON& value) {
    std::unordered_map<std::string_view, const OrderedJSON*> index;
    if (const auto* members = value.asObject()) {
        for (const auto& [key, member] : *members) {
            index.try_emplace(key, &member);
        }
    }
    return index;
}

const OrderedJSON& member(const std::unordered_map<std::string_view, const OrderedJSON*>& index,
                          std::string_view key) {
    static const OrderedJSON null;
    const auto found = index.find(key);
    return found == index.end() ? null : *found->second;
}

std::optional<double> number(const OrderedJSON& value) {
    if (const auto* n = value.asNumber()) {
        return n->value;
    }
    return std::nullopt;
}

std::optional<std::string> string(const OrderedJSON& value) {
    if (const auto* s = value.asString()) {
        return *s;
    }
    return std::nullopt;
}

std::string elementText(const OrderedJSON& value) {
    if (const auto* s = value.asString()) {
        return *s;
    }
    if (const auto* n = value.asNumber()) {
        return n->text;
    }
    if (const auto* b = value.asBool()) {
        return *b ? "true" : "false";
    }
    return "null";
}

ImpactSpec impactSpec(const OrderedJSON& object) {
    ImpactSpec spec;
    spec.step = number(object["step"]);
    spec.rel = number(object["rel"]);
    spec.min = number(object["min"]);
    spec.max = number(object["max"]);
    if (const auto* alts = object["alts"].asArray()) {
        std::vector<std::string> texts;
        texts.reserve(alts->size());
        for (const auto& alt : *alts) {
            texts.push_back(elementText(alt));
        }
        spec.alts = std::move(texts);
    }
    if (const auto* b = object["bool"].asBool()) {
        spec.boolean = *b;
    }
    spec.unit = string(object["unit"]).value_or("");
    if (const auto* d = object["delta"].asBool()) {
        spec.delta = *d;
    }
    return spec;
}

std::optional<Screen> screenOf(const OrderedJSON& object) {
    const auto id = string(object["id"]);
    if (!id) {
        return std::nullopt;
    }
    const auto* modeText = object["mode"].asString();
    const auto mode = modeText ? fromRawValue<Mode>(*modeText) : std::nullopt;
    if (!mode) {
        return std::nullopt;
    }
    Screen screen;
    screen.id = *id;
    screen.mode = *mode;
    screen.step = string(object["step"]);
    screen.params = object["params"].strings();
    screen.tour = string(object["tour"]);
    if (const auto* platforms = object["absent"].asObject()) {
        for (const auto& [platform, ids] : *platforms) {
            screen.absent.try_emplace(platform, ids.strings());
        }
    }
    if (const auto* verdict = object["verdict"].asBool()) {
        screen.verdict = *verdict;
    }
    return screen;
}

/// The first element of every pair, in order.
template <class T>
std::vector<std::string> keysOf(const std::vector<std::pair<std::string, T>>& list) {
    std::vector<std::string> keys;
    keys.reserve(list.size());
    for (const auto& entry : list) {
        keys.push_back(entry.first);
    }
    return keys;
}

/// Replaces each "{digits}" by the argument it numbers, or by nothing.
std::string fill(std::string_view text, Args args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        std::size_t j = open + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            ++j;
        }
        if (j == open + 1 || j >= text.size() || text[j] != '}') {
            out += '{';
            i = open + 1;
            continue;
        }
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(text.data() + open + 1, text.data() + j, index);
        if (ec == std::errc() && end == text.data() + j && index < args.size() && args[index]) {
            out += args[index]->plain();
        }
        i = j + 1;
    }
    return out;
}

} // namespace

Mode modeOf(const PlanInput& input) {
    if (input.vizu) {
        return Mode::vizu;
    }
    return input.isCCR() ? Mode::ccr : Mode::oc;
}

Catalog Catalog::fromBytes(std::optional<std::string_view> textFile,
                           std::optional<std::string_view> screensFile) {
    const OrderedJSON texts = document(textFile);
    const OrderedJSON screens = document(screensFile);
    const auto top = firstMembers(texts);
    Catalog catalog;

    std::unordered_map<std::string, std::shared_ptr<const Table>> byCode;
    for (auto& code : member(top, "languages").strings()) {
        auto found = byCode.find(code);
        if (found == byCode.end()) {
            auto table = std::make_shared<Table>();
            if (const auto* entries = member(top, code).asObject()) {
                for (const auto& [key, value] : *entries) {
                    if (const auto* s = value.asString()) {
                        table->try_emplace(key, *s);
                    }
                }
            }
            found = byCode.emplace(code, std::move(table)).first;
        }
        catalog.langs_.emplace_back(std::move(code), found->second);
    }

    const auto paramTexts = firstMembers(member(top, "params"));
    if (const auto* params = screens["params"].asObject()) {
        for (const auto& [id, value] : *params) {
            if (value.asObject() == nullptr) {
                continue;
            }
            Param param;
            param.id = id;
            if (const auto& impact = value["impact"]; impact.asObject() != nullptr) {
                param.impact = impactSpec(impact);
            }
            param.field = string(value["field"]).value_or("");
            for (const auto& mode : value["modes"].strings()) {
                if (const auto parsed = fromRawValue<Mode>(mode)) {
                    param.modes.insert(*parsed);
                }
            }
            const OrderedJSON& entry = member(paramTexts, id);
            param.sources = entry["src"].strings();
            param.see = entry["see"].strings();
            catalog.paramIndex_.insert_or_assign(id, param);
            catalog.params_.emplace_back(id, std::move(param));
        }
    }

    if (const auto* glossary = member(top, "glossary").asObject()) {
        for (const auto& [id, value] : *glossary) {
            auto see = value["see"].strings();
            catalog.glossaryIndex_.try_emplace(id, see);
            catalog.glossary_.emplace_back(id, std::move(see));
        }
    }

    if (const auto* tours = member(top, "tours").asObject()) {
        for (const auto& [id, value] : *tours) {
            std::vector<std::optional<std::string>> anchors;
            if (const auto* steps = value.asArray()) {
                anchors.reserve(steps->size());
                for (const auto& step : *steps) {
                    anchors.push_back(string(step["anchor"]));
                }
            }
            catalog.tourIndex_.try_emplace(id, anchors);
            catalog.tours_.emplace_back(id, std::move(anchors));
        }
    }

    if (const auto* list = screens["screens"].asArray()) {
        for (const auto& element : *list) {
            if (auto screen = screenOf(element)) {
                catalog.screens_.push_back(std::move(*screen));
            }
        }
    }

    catalog.keys_ = member(top, "keys").strings();
    catalog.sources_ = member(top, "sources").strings();
    catalog.unverified_ = member(top, "unverified").strings();
    return catalog;
}

const Catalog& Catalog::shared() {
    static const Catalog catalog = [] {
        const auto& bundle = resourceBundle();
        const auto texts = bundle.readBytes("help-text", "json");
        const auto screens = bundle.readBytes("help-screens", "json");
        return fromBytes(texts ? std::optional<std::string_view>(*texts) : std::nullopt,
                         screens ? std::optional<std::string_view>(*screens) : std::nullopt);
    }();
    return catalog;
}

const Catalog::Table* Catalog::table(std::string_view language) const {
    for (const auto& [code, table] : langs_) {
        if (code == language) {
            return table.get();
        }
    }
    return nullptr;
}

const std::string* Catalog::lookup(std::string_view language, std::string_view key) const {
    const std::string variant = unitVariant(key);
    for (const std::string_view code : {language, std::string_view("en"), std::string_view("ru")}) {
        if (const auto* t = table(code)) {
            // A language's own wording comes before another language's variant.
            if (!variant.empty()) {
                if (const auto found = t->find(variant); found != t->end()) {
                    return &found->second;
                }
            }
            if (const auto found = t->find(std::string(key)); found != t->end()) {
                return &found->second;
            }
        }
    }
    return nullptr;
}

std::string Catalog::render(std::string_view language, std::string_view key, Args args) const {
    const std::string* text = lookup(language, key);
    return fill(text ? std::string_view(*text) : key, args);
}

bool Catalog::has(std::string_view key) const {
    const auto* ru = table("ru");
    return ru != nullptr && ru->contains(std::string(key));
}

const Param* Catalog::param(std::string_view id) const {
    const auto found = paramIndex_.find(std::string(id));
    return found == paramIndex_.end() ? nullptr : &found->second;
}

std::optional<Card> Catalog::card(std::string_view id, std::string_view language) const {
    const Param* p = param(id);
    if (p == nullptr) {
        return std::nullopt;
    }
    const std::string prefix = "p." + p->id;
    Card card{p->id,
              render(language, prefix + ".title", {}),
              render(language, prefix + ".what", {}),
              render(language, prefix + ".why", {}),
              render(language, prefix + ".how", {}),
              {},
              p->see};
    for (const auto& source : p->sources) {
        card.sources.push_back(render(language, "src." + source, {}));
    }
    return card;
}

std::optional<Term> Catalog::term(std::string_view id, std::string_view language) const {
    const auto found = glossaryIndex_.find(std::string(id));
    if (found == glossaryIndex_.end()) {
        return std::nullopt;
    }
    const std::string prefix = "g." + found->first;
    return Term{found->first,
                render(language, prefix + ".term", {}),
                render(language, prefix + ".aliases", {}),
                render(language, prefix + ".def", {}),
                render(language, prefix + ".why", {}),
                found->second};
}

std::vector<TourStep> Catalog::tour(std::string_view id, std::string_view language) const {
    const auto found = tourIndex_.find(std::string(id));
    if (found == tourIndex_.end()) {
        return {};
    }
    const auto& anchors = found->second;
    const auto count = static_cast<std::int64_t>(anchors.size());
    std::vector<TourStep> steps;
    steps.reserve(anchors.size());
    for (std::int64_t k = 1; k <= count; ++k) {
        const std::string prefix = "tour." + found->first + "." + std::to_string(k);
        steps.push_back({found->first, k, count, anchors[static_cast<std::size_t>(k - 1)],
                         render(language, prefix + ".title", {}),
                         render(language, prefix + ".text", {})});
    }
    return steps;
}

const Screen* Catalog::screen(std::string_view id) const {
    for (const auto& s : screens_) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

std::vector<std::string> Catalog::paramsOf(Mode mode) const {
    std::vector<std::string> ids;
    for (const auto& [id, p] : params_) {
        if (p.modes.contains(mode)) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> Catalog::paramsOn(std::string_view screenId,
                                           std::optional<std::string_view> platform) const {
    const Screen* s = screen(screenId);
    if (s == nullptr) {
        return {};
    }
    const std::vector<std::string>* hidden = nullptr;
    if (platform) {
        if (const auto found = s->absent.find(*platform); found != s->absent.end()) {
            hidden = &found->second;
        }
    }
    std::vector<std::string> ids;
    for (const auto& id : s->params) {
        if (hidden == nullptr || std::find(hidden->begin(), hidden->end(), id) == hidden->end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> Catalog::languages() const {
    return keysOf(langs_);
}

std::vector<std::string> Catalog::paramIds() const {
    return keysOf(params_);
}

std::vector<std::string> Catalog::glossaryIds() const {
    return keysOf(glossary_);
}

std::vector<std::string> Catalog::tourIds() const {
    return keysOf(tours_);
}

const ResourceBundle& resourceBundle() {
    return ResourceBundle::shared();
}

std::string vizuScreen(VizuSteps::Step step) {
    return "vizu." + std::string(rawValue(step));
}

std::string unitVariant(std::string_view key) {
    if (!Units::isImperial()) {
        return {};
    }
    std::string variant(key);
    variant += imperialSuffix;
    return variant;
}

std::string render(std::string_view language, std::string_view key, Args args) {
    return Catalog::shared().render(language, key, args);
}

std::string textArgs(std::string_view key, Args args) {
    return Catalog::shared().render(I18n::language(), key, args);
}

} // namespace ostrakel::HelpText
