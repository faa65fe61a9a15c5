// The first-run questionnaire's answers, the mode they suggest and their stored form.
#include "ostrakel/guided/onboarding_answers.hpp"

#include "ostrakel/guided/guided_json_internal.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

// Treats the answers as one plain record: it tells whether anything was answered, suggests a mode
// from training and equipment, and converts the record to and from JSON. Writer and reader are a
// pair that share their key names, and an absent answer is a missing key. The defaulted equality
// takes in a new field by itself, but the writer, the reader and the hash list the fields by hand
// and must be extended together.
constexpr std::string_view record = "OnboardingAnswers";

} // namespace

bool OnboardingAnswers::isEmpty() const {
    return *this == OnboardingAnswers{};
}

ProvMode OnboardingAnswers::suggestedMode() const {
    const auto has = [this](std::string_view item) {
        return std::find(training.begin(), training.end(), item) != training.end();
    };
    // The tests run from the most specific mode down, so training of "deco", "ccr" and "vizu"
    // together gives vizu; reordering them changes the result for divers with several trainings.
    if (has("vizu")) {
        return ProvMode::vizu;
    }
    // The questionnaire's rebreather answer is the main cylinder; the computer tag stays for
    // answers stored before it.
    if (has("ccr") || (mainCylinder && *mainCylinder == "ccr") ||
        (computer && *computer == "ccr")) {
        return ProvMode::ccrTech;
    }
    // "aow" and "nx" are not tested, so a diver with only those falls through to the recreational
    // mode.
    if (has("deco") || has("tx")) {
        return ProvMode::ocTech;
    }
    return ProvMode::rec;
}

nlohmann::json toJson(const OnboardingAnswers& a) {
    nlohmann::json o = nlohmann::json::object();
    // Written even when the list is empty, because fromJson refuses a record without this key.
    o["training"] = a.training;
    if (a.mainCylinder) {
        o["mainCylinder"] = *a.mainCylinder;
    }
    if (a.stages) {
        o["stages"] = *a.stages;
    }
    if (a.computer) {
        o["computer"] = *a.computer;
    }
    if (a.sac) {
        o["sac"] = *a.sac;
    }
    detail::putNumber(o, "sacBottom", a.sacBottom, record);
    detail::putNumber(o, "sacDeco", a.sacDeco, record);
    if (a.owLevel) {
        o["owLevel"] = *a.owLevel;
    }
    return o;
}

OnboardingAnswers fromJson(const nlohmann::json& json, std::type_identity<OnboardingAnswers>) {
    const detail::RecordReader r(json, record);
    OnboardingAnswers a;
    // A single element that is not a text throws, so the list is never taken in part.
    a.training = detail::listOf<std::string>(r, "training", r.required("training"),
                                             [](const nlohmann::json& e) {
                                                 if (!e.is_string()) {
                                                     throw DecodingError("not a text");
                                                 }
                                                 return e.get<std::string>();
                                             });
    a.mainCylinder = r.optionalText("mainCylinder");
    a.stages = r.optionalInteger("stages");
    a.computer = r.optionalText("computer");
    a.sac = r.optionalText("sac");
    a.sacBottom = detail::finiteNumber(r, "sacBottom");
    a.sacDeco = detail::finiteNumber(r, "sacDeco");
    a.owLevel = r.optionalText("owLevel");
    return a;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::OnboardingAnswers>::operator()(
    const ostrakel::OnboardingAnswers& a) const noexcept {
    // The item count starts the seed and the items follow in stored order. Equality compares the
    // vector in order too, so the same trainings picked in another order are a different record.
    std::size_t seed = a.training.size();
    for (const auto& item : a.training) {
        ostrakel::hashCombine(seed, std::hash<std::string>{}(item));
    }
    ostrakel::hashOptional(seed, a.mainCylinder);
    ostrakel::hashOptional(seed, a.stages);
    ostrakel::hashOptional(seed, a.computer);
    ostrakel::hashOptional(seed, a.sac);
    ostrakel::hashOptionalDouble(seed, a.sacBottom);
    ostrakel::hashOptionalDouble(seed, a.sacDeco);
    ostrakel::hashOptional(seed, a.owLevel);
    return seed;
}
