// What losing one decompression gas costs: the plan made again without it, in the background.
#include "trevanor/planner/lost_gas_section.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::TextId;
using Rebuild::q;
namespace LostGasSwitch = ostrakel::LostGasSwitch;

// Shows one gas-loss check for its own copy of the plan. A change of plan, chosen cylinder,
// language or units goes through evaluate(), which picks the cylinder, compares a key with the
// last check and starts a background run if they differ. The run's callbacks store the answer and
// call rebuild(), which draws the section from the fields alone. Language and units start a new
// check, not just a redraw, because the answer carries finished sentences. The store's plan is not
// watched, so the owner has to pass each new plan to setInput().
LostGasSection::LostGasSection(Store& store, ostrakel::PlanInput input, QWidget* parent)
    : QWidget(parent), store_(store), input_(std::move(input)), run_(store.calcPool()),
      outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("lostgas");
    connect(&store_, &Store::languageChanged, this, &LostGasSection::evaluate);
    connect(&store_, &Store::unitsChanged, this, &LostGasSection::evaluate);
    evaluate();
}

// evaluate() and rebuild() look at the candidates alone, so a plan with a vizu part is kept out
// here and the owner has to ask before showing the section.
bool LostGasSection::shows(const ostrakel::PlanInput& input) {
    return !input.vizu && !LostGasSwitch::candidates(input).empty();
}

void LostGasSection::setInput(ostrakel::PlanInput input) {
    input_ = std::move(input);
    evaluate();
}

// The choice is checked against the candidates on each call but not erased when it drops out. With
// candidates 2 and 3 and a choice of 3 the answer is 3; if cylinder 3 stops being a candidate it
// is 2, and if it becomes one again it is 3 once more.
std::optional<std::int64_t> LostGasSection::effectiveIndex() const {
    const auto candidates = LostGasSwitch::candidates(input_);
    if (candidates.empty()) {
        return std::nullopt;
    }
    if (chosen_ && std::find(candidates.begin(), candidates.end(), *chosen_) != candidates.end()) {
        return chosen_;
    }
    return candidates.front();
}

void LostGasSection::evaluate() {
    const auto c = effectiveIndex();
    if (!c) {
        // Without a candidate there is nothing to check. Dropping the key makes the same plan
        // count as new when a candidate returns, so its check starts again.
        run_.cancel();
        key_.reset();
        rebuild();
        return;
    }
    // The key holds all that the answer depends on. Its input is also the one handed to the run,
    // so two plans with an equal calculationInput() share one answer.
    Key key{input_.calculationInput(), *c, ostrakel::I18n::language(),
            ostrakel::Units::isImperial()};
    // The same question is already running or has ended, with an answer or by time-out, so no new
    // run starts. The redraw is still needed, because input_ may differ in parts outside the key.
    if (key_ && *key_ == key) {
        rebuild();
        return;
    }
    key_ = key;
    // Set before rebuild() so that the progress row appears at once. The old result_ stays in
    // place but is not drawn while busy_ is true.
    busy_ = true;
    rebuild();
    // The run supersedes the one before: that one is told to stop and never answers.
    run_.start(
        std::chrono::milliseconds(0), store_.timing().planTimeout,
        [input = key.input, index = *c](const ostrakel::CancellationToken&) {
            // The work uses captured copies of the input and index and no member of the widget, so
            // the plan can be edited meanwhile. The full plan comes first, as the loss is measured
            // against it.
            const ostrakel::PlanResult plan = ostrakel::Planning::plan(input);
            return LostGasSwitch::of(input, plan, index);
        },
        [this](LostGasSwitch::Result answer) {
            result_ = std::move(answer);
            busy_ = false;
            rebuild();
        },
        [this](const std::exception_ptr&) {
            // A time-out: the check ends without an answer, and the progress row goes.
            result_.reset();
            busy_ = false;
            rebuild();
        });
}

void LostGasSection::rebuild() {
    // This call comes first because it renews content_, the parent of the widgets made below.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const auto candidates = LostGasSwitch::candidates(input_);
    const auto c = effectiveIndex();
    if (!c) {
        return;
    }
    auto* title = new QLabel(q(ostrakel::VizuExtraText::text("LG_TITLE")), content_);
    title->setObjectName("lostgas.title");
    TextStyles::headline(title);
    title->setAccessibleName(title->text());
    column->addWidget(title);
    auto* hint = new QLabel(q(ostrakel::VizuExtraText::text("LG_HINT")), content_);
    hint->setObjectName("lostgas.hint");
    TextStyles::note(hint);
    hint->setWordWrap(true);
    column->addWidget(hint);

    // One candidate leaves nothing to choose. Each chip's value is the index into cylinders, not
    // its place in the row: candidates 1 and 3 give two chips with the values 1 and 3, which stay
    // distinct even if both gases have the same name.
    if (candidates.size() >= 2) {
        std::vector<ChoiceChips::Option> options;
        for (const auto index : candidates) {
            options.emplace_back(q(input_.cylinders[static_cast<std::size_t>(index)].gas.name()),
                                 QVariant(static_cast<qlonglong>(index)));
        }
        auto* chips =
            new ChoiceChips(std::move(options), QVariant(static_cast<qlonglong>(*c)), content_);
        chips->setObjectName("lostgas.chips");
        chips->setStem("lostgas.chips");
        connect(chips, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
            chosen_ = value.toLongLong();
            // This can replace the chips whose signal is being handled, so nothing after it should
            // use them.
            evaluate();
        });
        column->addWidget(chips);
    }

    if (busy_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* spinner = new QProgressBar(content_);
        spinner->setObjectName("lostgas.progress");
        // An equal minimum and maximum makes Qt show a moving busy bar, as the run reports no
        // share done.
        spinner->setRange(0, 0);
        spinner->setMaximumWidth(60);
        spinner->setMaximumHeight(8);
        spinner->setTextVisible(false);
        auto* words = new QLabel(q(ostrakel::I18n::text(TextId{470})), content_);
        TextStyles::note(words);
        row->addWidget(spinner);
        row->addWidget(words);
        row->addStretch(1);
        column->addLayout(row);
        return;
    }
    // Neither busy nor answered means the run timed out; title, hint and chips stay, so another
    // gas can still be tried.
    if (!result_) {
        return;
    }
    auto* block = new QWidget(content_);
    block->setObjectName("lostgas.result");
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    using ostrakel::PlanFormatter::clock;
    // A plan that failed without the gas has no times to compare. The advice and note below do not
    // depend on this and can still appear. The times go in as runtime and decompression time
    // without the gas, then the same pair for the full plan.
    if (!result_->lost.error) {
        auto* line =
            new QLabel(q(ostrakel::VizuExtraText::text(
                           "LG_RESULT", result_->gasName, clock(result_->lost.runtimeMin),
                           clock(result_->lost.decoTimeMin), clock(result_->plan.runtimeMin),
                           clock(result_->plan.decoTimeMin))),
                       block);
        line->setObjectName("lostgas.line");
        line->setWordWrap(true);
        QFont semibold = line->font();
        semibold.setWeight(QFont::DemiBold);
        line->setFont(semibold);
        lines->addWidget(line);
    }
    if (result_->gasSwitch) {
        auto* advice = new SeverityLine(q(result_->gasSwitch->text),
                                        ostrakel::WarningSeverity::warning, false, block);
        advice->setObjectName("lostgas.switch");
        lines->addWidget(advice);
    }
    if (result_->note) {
        auto* note = new QLabel(q(*result_->note), block);
        note->setObjectName("lostgas.note");
        TextStyles::caption(note);
        note->setWordWrap(true);
        lines->addWidget(note);
    }
    column->addWidget(block);
}

} // namespace trevanor
