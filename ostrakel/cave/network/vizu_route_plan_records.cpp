// What a route plan over a surveyed network asks the diver and offers, with JSON forms.
#include "ostrakel/cave/network/vizu_route_plan_records.hpp"

#include "ostrakel/cave/network/vizu_route_plan_json_internal.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace ostrakel::VizuRoutePlans {

using ostrakel::detail::RecordReader;
using ostrakel::detail::RecordWriter;
using ostrakel::detail::strict;

nlohmann::ordered_json toJson(const Question& q) {
    RecordWriter w("VizuRoutePlans.Question");
    w.text("id", q.id);
    w.integer("n", q.n);
    w.text("kind", q.kind);
    w.number("x", q.x);
    w.number("y", q.y);
    w.text("text", q.text);
    w.number("confidence", q.confidence);
    w.textList("options", q.options);
    w.flag("changesRoute", q.changesRoute);
    w.flag("blocking", q.blocking);
    w.flag("answered", q.answered);
    w.number("atM", q.atM);
    return std::move(w).take();
}

Question fromJson(const nlohmann::json& json, std::type_identity<Question>) {
    const RecordReader r(json, "VizuRoutePlans.Question");
    Question q{.id = r.requiredText("id"), .kind = r.requiredText("kind")};
    strict(r, "n", q.n);
    q.x = r.optionalNumber("x");
    q.y = r.optionalNumber("y");
    q.text = r.requiredText("text");
    strict(r, "confidence", q.confidence);
    strict(r, "options", q.options);
    strict(r, "changesRoute", q.changesRoute);
    strict(r, "blocking", q.blocking);
    strict(r, "answered", q.answered);
    q.atM = r.optionalNumber("atM");
    return q;
}

nlohmann::ordered_json toJson(const StageOffer& s) {
    RecordWriter w("VizuRoutePlans.StageOffer");
    w.text("label", s.label);
    w.number("volumeL", s.volumeL);
    w.number("fillBar", s.fillBar);
    w.text("gas", s.gas);
    w.number("dropM", s.dropM);
    w.number("ruleBar", s.ruleBar);
    w.text("landmark", s.landmark);
    w.text("text", s.text);
    return std::move(w).take();
}

StageOffer fromJson(const nlohmann::json& json, std::type_identity<StageOffer>) {
    const RecordReader r(json, "VizuRoutePlans.StageOffer");
    StageOffer s;
    s.label = r.requiredText("label");
    s.volumeL = r.requiredNumber("volumeL");
    s.fillBar = r.requiredNumber("fillBar");
    s.gas = r.requiredText("gas");
    s.dropM = r.requiredNumber("dropM");
    s.ruleBar = r.requiredNumber("ruleBar");
    s.landmark = r.optionalText("landmark");
    s.text = r.requiredText("text");
    return s;
}

nlohmann::ordered_json toJson(const Cylinders& c) {
    RecordWriter w("VizuRoutePlans.Cylinders");
    w.rawEnum("primaries", c.primaries);
    w.text("primaryText", c.primaryText);
    w.recordList("stages", c.stages);
    w.text("rule", c.rule);
    w.text("text", c.text);
    w.flag("reachesTarget", c.reachesTarget);
    w.text("primaryGas", c.primaryGas);
    w.integer("needed", c.needed);
    w.integer("cap", c.cap);
    return std::move(w).take();
}

Cylinders fromJson(const nlohmann::json& json, std::type_identity<Cylinders>) {
    const RecordReader r(json, "VizuRoutePlans.Cylinders");
    Cylinders c;
    c.primaries = r.requiredRawEnum<VizuPrimaries>("primaries");
    c.primaryText = r.requiredText("primaryText");
    c.stages = ostrakel::detail::requiredRecordList<StageOffer>(r, "stages");
    c.rule = r.requiredText("rule");
    c.text = r.requiredText("text");
    c.reachesTarget = r.requiredFlag("reachesTarget");
    c.primaryGas = r.requiredText("primaryGas");
    c.needed = r.requiredInteger("needed");
    c.cap = r.requiredInteger("cap");
    return c;
}

nlohmann::ordered_json toJson(const GasRow& g) {
    RecordWriter w("VizuRoutePlans.GasRow");
    w.text("name", g.name);
    w.number("startBar", g.startBar);
    w.number("turnBar", g.turnBar);
    w.number("exitBar", g.exitBar);
    return std::move(w).take();
}

GasRow fromJson(const nlohmann::json& json, std::type_identity<GasRow>) {
    const RecordReader r(json, "VizuRoutePlans.GasRow");
    return GasRow{.name = r.requiredText("name"),
                  .startBar = r.requiredNumber("startBar"),
                  .turnBar = r.requiredNumber("turnBar"),
                  .exitBar = r.requiredNumber("exitBar")};
}

std::vector<Question> numbered(std::vector<Question> questions, const Options& options) {
    std::vector<std::size_t> order(questions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto at = [&](std::size_t i) {
        return questions[i].atM.value_or(std::numeric_limits<double>::max());
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return at(a) < at(b); });
    std::vector<Question> out;
    out.reserve(questions.size());
    std::int64_t n = 0;
    for (const std::size_t i : order) {
        Question q = std::move(questions[i]);
        q.n = ++n;
        if (!q.answered && std::find(options.accepted.begin(), options.accepted.end(), q.id) !=
                               options.accepted.end()) {
            q.answered = true;
        }
        out.push_back(std::move(q));
    }
    return out;
}

} // namespace ostrakel::VizuRoutePlans

std::size_t std::hash<ostrakel::VizuRoutePlans::Question>::operator()(
    const ostrakel::VizuRoutePlans::Question& q) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = 0;
    const std::hash<std::string> h;
    hashCombine(seed, h(q.id));
    hashCombine(seed, std::hash<std::int64_t>{}(q.n));
    hashCombine(seed, h(q.kind));
    ostrakel::hashOptionalDouble(seed, q.x);
    ostrakel::hashOptionalDouble(seed, q.y);
    hashCombine(seed, h(q.text));
    hashCombine(seed, ostrakel::hashDouble(q.confidence));
    hashCombine(seed, q.options.size());
    for (const auto& o : q.options) {
        hashCombine(seed, h(o));
    }
    hashCombine(seed, q.changesRoute ? 1u : 0u);
    hashCombine(seed, q.blocking ? 1u : 0u);
    hashCombine(seed, q.answered ? 1u : 0u);
    ostrakel::hashOptionalDouble(seed, q.atM);
    return seed;
}
