// The guided line workflow's decisions and remembered choices.
#include "ostrakel/guided/vizu_line.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace ostrakel::VizuLine {

namespace {

using Step = VizuSteps::Step;
using StepMap = std::map<std::string, std::string, std::less<>>;

/// The stored map of plan ids to step texts; anything but an object of texts counts as none.
std::optional<StepMap> readSteps(const Settings& defaults) {
    const auto text = defaults.textValue(stepsKey);
    if (!text) {
        return std::nullopt;
    }
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // broken JSON and a JSON array both end as no map at all.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    StepMap out;
    for (const auto& [key, value] : json.items()) {
        // One value that is not text rejects the whole map, not just its own entry; the next write
        // by setLastStep then starts from an empty map and replaces the stored text.
        if (!value.is_string()) {
            return std::nullopt;
        }
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

// The result is a view into the caller's text, so that text must outlive it. Text of whitespace
// alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

double roundTenth(double value) {
    return std::round(value * 10) / 10;
}

} // namespace

bool isOn(const Settings& defaults) {
    return switchOn(defaults, gateKey);
}

Apparatus apparatus(const Settings& defaults) {
    // An absent text compares unequal to "ccr", so nothing stored reads as oc.
    return defaults.textValue(appKey) == std::optional<std::string>("ccr") ? Apparatus::ccr
                                                                           : Apparatus::oc;
}

void setApparatus(Apparatus value, Settings& defaults) {
    defaults.setText(appKey, std::string(rawValue(value)));
}

Apparatus apparatusOf(const PlanInput& input) {
    return input.isCCR() ? Apparatus::ccr : Apparatus::oc;
}

std::string_view apparatusKey(Apparatus value) {
    switch (value) {
    case Apparatus::oc:
        return "APP_OC";
    case Apparatus::ccr:
        break;
    }
    return "APP_CCR";
}

std::string_view apparatusHintKey(Apparatus value) {
    switch (value) {
    case Apparatus::oc:
        return "APP_OC_HINT";
    case Apparatus::ccr:
        break;
    }
    return "APP_CCR_HINT";
}

std::string_view apparatusNoteKey(Apparatus value) {
    switch (value) {
    case Apparatus::oc:
        return "APP_OC_NOTE";
    case Apparatus::ccr:
        break;
    }
    return "APP_CCR_NOTE";
}

// The start is step 1, so the enumerator of value 0 becomes step 2 and the one of value 4 becomes
// step 6, equal to `total`. Reordering the enumerators would renumber the steps.
int number(Step step) {
    return static_cast<int>(step) + 2;
}

std::string_view nameKey(Step step) {
    switch (step) {
    case Step::vizu:
        return "LINE_STEP_PLACE";
    case Step::path:
        return "LINE_ROUTE";
    case Step::gear:
        return "LINE_STEP_GEAR";
    case Step::check:
        return "LINE_STEP_CHECK";
    case Step::result:
        break;
    }
    return "LINE_STEP_SLATE";
}

std::string_view anchor(Step step) {
    switch (step) {
    case Step::vizu:
        return "line.place";
    case Step::path:
        return "line.route";
    case Step::gear:
        return "line.gas";
    case Step::check:
        return "line.check";
    case Step::result:
        break;
    }
    return "line.slate";
}

std::optional<double> parsePenetration(std::string_view text) {
    // A copy is needed because the comma is replaced in place: " 12,5 " is trimmed and then parsed
    // as 12.5.
    std::string value(trimmed(text));
    std::replace(value.begin(), value.end(), ',', '.');
    if (value.empty()) {
        return std::nullopt;
    }
    const auto metres = parseDouble(value);
    if (!metres || !std::isfinite(*metres) || !(*metres > 0)) {
        return std::nullopt;
    }
    return metres;
}

std::vector<VizuPoint> withPenetration(const std::vector<VizuPoint>& points, double metres,
                                       const std::optional<std::vector<VizuPoint>>& base) {
    if (points.size() < 2 || !std::isfinite(metres) || !(metres > 0)) {
        return points;
    }
    // Interior distances are matched by index, so the reference counts only with the same number
    // of points. It lets repeated edits start from the same distances: with reference 0, 30, 60, a
    // change to 20 puts the middle point at 10, and a later change back to 60 puts it at 30 again
    // instead of keeping 10.
    const std::vector<VizuPoint>& ref = base && base->size() == points.size() ? *base : points;
    std::vector<double> interior;
    for (std::size_t i = 1; i + 1 < ref.size(); ++i) {
        interior.push_back(ref[i].distanceM);
    }
    const double length = ref.back().distanceM;
    // A point exactly on the new end does not fit, and one such point makes all interior points
    // move. With no interior points this holds trivially and only the end changes.
    const bool fits =
        std::all_of(interior.begin(), interior.end(), [&](double d) { return d < metres - 1e-9; });
    if (!fits) {
        if (length > 1e-9) {
            std::vector<double> scaled;
            std::vector<double> rounded;
            for (const double d : interior) {
                // Points keep their share of the length: 30 and 45 of 60 become 20 and 30 of 40.
                scaled.push_back(d * metres / length);
                rounded.push_back(roundTenth(scaled.back()));
            }
            // Rounding may not make two points meet or pass the ends.
            bool rises = true;
            // Starting at 0 also rejects a first point rounded down to 0. For a point at 30 of 60
            // moved to a length of 0.1, the scaled 0.05 rounds to 0.1 and meets the end, so the
            // unrounded 0.05 is kept. One failure switches all points to their unrounded
            // distances.
            double before = 0;
            for (const double d : rounded) {
                rises = rises && d > before + 1e-9;
                before = d;
            }
            rises = rises && metres > before + 1e-9;
            interior = rises ? rounded : scaled;
        } else {
            // A reference with practically no length cannot be scaled without dividing by zero, so
            // the points are spread evenly: two points in 30 metres land at 10 and 20.
            const auto count = static_cast<double>(interior.size() + 1);
            for (std::size_t k = 0; k < interior.size(); ++k) {
                interior[k] = static_cast<double>(k + 1) * metres / count;
            }
        }
    }
    // Only distances change here; the first point and everything else in the points come from
    // `points`, not from the reference.
    std::vector<VizuPoint> out = points;
    for (std::size_t i = 1; i + 1 < out.size(); ++i) {
        out[i].distanceM = interior[i - 1];
    }
    out.back().distanceM = metres;
    return out;
}

std::optional<Continue> continueTarget(const PlanInput* open, const std::vector<PlanInput>& saved,
                                       const std::vector<PlanInput>& drafts) {
    // An open cave plan wins at once, without comparing its date with those of the drafts and
    // saved plans.
    if (open && open->vizu) {
        return Continue{Continue::Kind::open, open->id, PlanCodes::shownName(*open)};
    }
    std::optional<Continue> choice;
    std::optional<Date> latest;
    const auto scan = [&](const std::vector<PlanInput>& plans, Continue::Kind kind) {
        for (const auto& plan : plans) {
            // Only a strictly older plan is passed over, so on equal dates the plan scanned later
            // replaces the earlier one.
            if (!plan.vizu || (latest && plan.savedAt < *latest)) {
                continue;
            }
            latest = plan.savedAt;
            choice = Continue{kind, plan.id, PlanCodes::shownName(plan)};
        }
    };
    // Both scans share `latest` and `choice`, and drafts must go first: swapping the calls would
    // hand ties to the drafts.
    scan(drafts, Continue::Kind::draft);
    scan(saved, Continue::Kind::saved);
    return choice;
}

std::optional<Step> lastStep(const Uuid& id, const Settings& defaults) {
    const auto steps = readSteps(defaults);
    if (!steps) {
        return std::nullopt;
    }
    const auto found = steps->find(id.text());
    if (found == steps->end()) {
        return std::nullopt;
    }
    return VizuSteps::stepFromRaw(found->second);
}

void setLastStep(Step step, const Uuid& id, Settings& defaults) {
    StepMap steps = readSteps(defaults).value_or(StepMap{});
    const std::string key = id.text();
    const std::string value(VizuSteps::rawValue(step));
    // This return comes before the trimming below, so remembering an unchanged step neither writes
    // nor shortens the map.
    if (const auto found = steps.find(key); found != steps.end() && found->second == value) {
        return;
    }
    steps[key] = value;
    if (steps.size() > maxRememberedSteps) {
        std::size_t excess = steps.size() - maxRememberedSteps;
        for (auto it = steps.begin(); it != steps.end() && excess > 0;) {
            if (it->first == key) {
                // The plan just remembered stays; one entry fewer goes.
                --excess;
                ++it;
                continue;
            }
            // The map runs in ascending key order, and erase returns the next entry, which is why
            // the loop header has no increment.
            it = steps.erase(it);
            --excess;
        }
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : steps) {
        json[k] = v;
    }
    defaults.setText(stepsKey, json.dump());
}

Step openStep(const PlanInput& input, bool line, const Settings& defaults) {
    if (line) {
        // With `line` off the remembered step is ignored but stays stored. A plan without a
        // remembered step falls through to the initial one.
        if (const auto step = lastStep(input.id, defaults)) {
            return *step;
        }
    }
    return VizuSteps::initial(input);
}

} // namespace ostrakel::VizuLine
