// What the diver takes from the current plan: whether it was built, its Save, and the wet notes
// (the text copied into a notebook or onto a slate).
#include "trevanor/state/store_plans.hpp"

#include "trevanor/state/plan_wet_notes.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QClipboard>
#include <QGuiApplication>

namespace trevanor {

namespace {

constexpr ostrakel::TextId unavailableText{424};
// Named, as the screens name the plan, so the diver sees which plan was copied.
constexpr ostrakel::TextId wetNotesCopiedText{26201};
constexpr ostrakel::TextId notBuiltSaveText{30070};

} // namespace

bool StorePlans::built() const {
    if (techBusy_) {
        return false;
    }
    // A cave plan is the line's result: the planner's own run of its levels is only a part.
    if (store_.tech_.vizu) {
        const auto& cave = store_.vizu().vizuResult();
        return cave && !store_.vizu().vizuBusy() && !cave->error && cave->isFor(store_.tech_);
    }
    return !result_.error;
}

void StorePlans::saveBuilt() {
    // A plan that cannot be stored is answered by saveCurrent, a cave draft kept aside too.
    if (ostrakel::isStorable(store_.tech_) && !built()) {
        store_.say(notBuiltSaveText);
        return;
    }
    saveCurrent();
}

std::vector<std::string> StorePlans::planNotes() const {
    return planNotesSource_ ? planNotesSource_() : std::vector<std::string>{};
}

void StorePlans::setPlanNotesSource(std::function<std::vector<std::string>()> source) {
    planNotesSource_ = std::move(source);
}

std::string StorePlans::planNotesSuffix() const {
    std::string suffix;
    for (const std::string& note : planNotes()) {
        suffix += '\n';
        suffix += note;
    }
    return suffix;
}

std::optional<std::string> StorePlans::wetNotesText() const {
    // The bailout view shows the open-circuit escape, which has no cave part of its own.
    const bool cave = store_.tech_.vizu.has_value() && !PlanWetNotes::bailoutShown(store_);
    // A cave result left from an earlier version of the plan would be copied as this one.
    if (!built())
        return std::nullopt;
    const ostrakel::Vizu::VizuResult* caveResult = nullptr;
    std::optional<ostrakel::PlanResult> selected;
    if (cave) {
        caveResult = &*store_.vizu().vizuResult();
    } else {
        selected = selectedResult();
    }
    const ostrakel::PlanResult& chosen = caveResult ? caveResult->plan : *selected;
    if (chosen.error)
        return std::nullopt;
    return PlanWetNotes::of(store_, chosen, caveResult);
}

void StorePlans::copyWetNotes() {
    const std::optional<std::string> text = wetNotesText();
    if (!text) {
        store_.say(unavailableText);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(QString::fromStdString(*text));
    }
    store_.say(wetNotesCopiedText, ostrakel::PlanCodes::shownName(store_.tech_));
}

} // namespace trevanor
