// The stage advisor of the cave form.
#include "trevanor/cave/vizu_advisor_section.hpp"

#include "trevanor/cave/vizu_proposal_edit_sheet.hpp"
#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/cert/cert_check.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace trevanor {

using ostrakel::StageSize;
using ostrakel::VizuStageAdvisor::StageAdvice;
using Rebuild::q;

namespace {

// Limits the add button only: a list that is already longer is still shown in full.
constexpr std::size_t maxSizes = 8;

/// An 11.1 L stage at the fill of the current units.
StageSize fallbackSize() {
    // Read afresh on each call, so the fill follows the units in force. The list must hold at
    // least three sizes, and the unitsChanged handler compares against the same position.
    return StageSize::defaults()[2];
}

using Catalog::text;

// Bold wins where both weights are asked for.
QLabel* styled(const QString& line, QWidget* parent, bool bold, bool semibold = false) {
    auto* label = new QLabel(line, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    if (bold) {
        font.setBold(true);
    } else if (semibold) {
        font.setWeight(QFont::DemiBold);
    }
    label->setFont(font);
    return label;
}

/// The line of an advice whose plan still fails once applied, shown as the danger it is.
void addStillFails(QVBoxLayout* column, const std::string& line) {
    // The parent comes from the layout, so the column must already be installed in a widget.
    auto* fails =
        new SeverityLine(q(line), ostrakel::WarningSeverity::danger, false, column->parentWidget());
    fails->setObjectName("vizu.advisor.stillFails");
    column->addWidget(fails);
}

} // namespace

// The view decides when to compute and which state to show; how an advice is drawn comes in from
// the section through show.
VizuAdviceView::VizuAdviceView(Show show, QWidget* parent)
    : CalculatedView(parent), show_(std::move(show)) {
    setObjectName("vizu.advisor.advice");
}

// The key decides whether anything is computed, while the whole plan is what the calculation and
// the drawing work on. An unchanged key is skipped unless the view is idle, so callers may ask
// after every change of the store.
void VizuAdviceView::setKey(const VizuAdvisorSection::Key& key, const ostrakel::PlanInput& whole,
                            std::chrono::nanoseconds timeout) {
    if (key_ && *key_ == key && state() != State::idle) {
        return;
    }
    key_ = key;
    beginComputing();
    // Copies for the worker: ask() passes a temporary key that is gone when this call returns.
    const auto team = key.team;
    const auto fixed = key.fixed;
    const auto cap = key.stageCap;
    run().start(
        std::chrono::milliseconds(0), timeout,
        [whole, team, fixed, cap](const ostrakel::CancellationToken&) {
            // The advice is only said to reach the target when the plan Apply all builds passes
            // the checks the screen runs on it.
            auto checked = ostrakel::VizuAdviceCheck::advise(whole, team, fixed, cap);
            return Checked{std::move(checked.advice), std::move(checked.applied)};
        },
        [this, whole, fixed](Checked checked) {
            // The plan and the fixed sizes drawn here are those the advice was computed with, not
            // the store's current ones, so the lines match their figures even if the plan has
            // moved on.
            QVBoxLayout* column = freshContent();
            column->setSpacing(6);
            show_(column, checked, whole, fixed);
            markReady();
        },
        [this](const std::exception_ptr& error) { showFailure(error); });
}

// The launch variable counts by being present, whatever its value, and skips the request button.
// The fixed list starts with two equal stages and lives in this widget, not in the plan.
VizuAdvisorSection::VizuAdvisorSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store),
      requested_(store.launchEnvironment().value("TREVANOR_VIZU_ADVISE").has_value()),
      stock_{fallbackSize(), fallbackSize()} {
    setObjectName("vizu.advisor");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    request_ = new QPushButton(this);
    request_->setObjectName("vizu.advisor.request");
    connect(request_, &QPushButton::clicked, this, [this] {
        requested_ = true;
        refresh();
    });
    column->addWidget(request_, 0, Qt::AlignLeft);
    advice_ = new VizuAdviceView(
        [this](QVBoxLayout* into, const VizuAdviceView::Checked& checked,
               const ostrakel::PlanInput& input, const std::optional<Sizes>& fixed) {
            showAdvice(into, checked.advice, checked.applied, input, fixed);
        },
        this);
    column->addWidget(advice_);
    groupsColumn_ = new QVBoxLayout;
    groupsColumn_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(groupsColumn_);

    // A changed plan, language or unit system also alters the rows and their texts, so these three
    // signals lead to a full refresh() and not just to ask().
    connect(&store_, &Store::techChanged, this, &VizuAdvisorSection::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuAdvisorSection::refresh);
    connect(&store_, &Store::unitsChanged, this, [this] {
        // The fixed sizes nobody changed take the fill of the new units, as the plan's own do.
        const auto now = ostrakel::Units::system();
        // The signal arrives when the new system is already in force, so the former one is the
        // other of the two: with imperial now, the untouched sizes are still the metric default.
        const auto before = now == ostrakel::UnitSystem::imperial ? ostrakel::UnitSystem::metric
                                                                  : ostrakel::UnitSystem::imperial;
        const StageSize was = StageSize::defaults(before)[2];
        for (StageSize& size : stock_) {
            // The whole size is compared. One with an edited volume or fill differs from the old
            // default and keeps its values.
            if (size == was) {
                size = fallbackSize();
            }
        }
        refresh();
    });
    // The team and the certification cards reach the key through the state's other fields.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // The plan has its own signal, which already leads to refresh(). The other fields change
        // no row, so asking is enough and a field being edited is not rebuilt under the user.
        if (field != Store::Field::tech) {
            ask();
        }
    });
    refresh();
}

// Everything the advice depends on has to be in here: setKey() compares nothing else, so an input
// left out would leave an old advice standing when it changes.
VizuAdvisorSection::Key VizuAdvisorSection::key() const {
    const ostrakel::PlanInput& tech = store_.tech();
    Key key{tech.calculationInput()};
    const auto& team = store_.kits().team();
    // An empty team leaves the field unset, so "no team" has a single form in the comparison.
    if (!team.empty()) {
        key.team = team;
    }
    // In CCR mode the fixed list is ignored even if its box was ticked before, as rebuildGroups()
    // shows no box there. The tick itself is kept and counts again after a change of mode.
    if (tech.settings.mode != ostrakel::BreathingMode::ccr && fixedOn_ && !stock_.empty()) {
        key.fixed = stock_;
    }
    // Language and units are here because the advice is shown as finished text, which has to be
    // made again when either changes.
    key.language = ostrakel::I18n::language();
    key.imperial = ostrakel::Units::isImperial();
    key.stageCap = ostrakel::CertCheck::vizuStageCap(store_.cert().checkOn(), store_.cert().caps());
    return key;
}

// In a cave plan either the request button or the advice is visible, and in another plan neither.
// The groups are rebuilt in both cases, which also clears them when the plan stops being a cave
// plan.
void VizuAdvisorSection::refresh() {
    const bool cave = store_.tech().vizu.has_value();
    request_->setText(text(1678));
    request_->setVisible(cave && !requested_);
    advice_->setVisible(cave && requested_);
    rebuildGroups();
    ask();
}

// Nothing is computed before the advice has been requested once. From then on each call passes the
// current plan on, and setKey() drops the repeats.
void VizuAdvisorSection::ask() {
    if (requested_ && store_.tech().vizu) {
        advice_->setKey(key(), store_.tech(), store_.timing().planTimeout);
    }
}

// This can run from a click inside a row it replaces, so the old content has to outlive that
// signal. The fresh container is made before the check for a cave plan, so that leaving one
// removes the old rows.
void VizuAdvisorSection::rebuildGroups() {
    QVBoxLayout* column = Rebuild::freshContent(this, groupsColumn_, groups_);
    const ostrakel::PlanInput& tech = store_.tech();
    if (!tech.vizu) {
        return;
    }
    if (tech.settings.mode != ostrakel::BreathingMode::ccr) {
        auto* body = new QWidget(groups_);
        auto* inner = new QVBoxLayout(body);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* on = new QCheckBox(text(1735), body);
        on->setObjectName("vizu.advisor.fixed.on");
        on->setChecked(fixedOn_);
        // Connected after setChecked(), so restoring the tick during a rebuild does not count as a
        // change by the user.
        connect(on, &QCheckBox::toggled, this, [this](bool value) {
            fixedOn_ = value;
            ask();
        });
        inner->addWidget(on);
        // stock_ is not part of the store, so no store signal follows a write. The rows and the
        // advice are brought up to date by hand here.
        inner->addWidget(sizes([this] { return stock_; },
                               [this](Sizes list) {
                                   stock_ = std::move(list);
                                   rebuildGroups();
                                   ask();
                               },
                               1, "vizu.advisor.fixed", body));
        column->addWidget(
            disclosureGroup(text(1735), "vizu.advisor.fixedGroup", fixedOpen_, body, groups_));
    }
    // The plan's own list as it stood when the rows were made stands in when the current plan
    // has none.
    const std::optional<Sizes> built = tech.vizu->stageSizes;
    // The list is looked up in three steps: the current plan's, the one from when the rows were
    // made, the defaults. A first edit in a plan without its own list therefore stores the whole
    // default list with that one change in it.
    auto read = [this, built] {
        const auto& now = store_.tech().vizu;
        if (now && now->stageSizes) {
            return *now->stageSizes;
        }
        return built.value_or(StageSize::defaults());
    };
    auto write = [this](Sizes list) {
        updateVizu(store_, [&](ostrakel::VizuPlan& plan) { plan.stageSizes = std::move(list); });
    };
    auto* body = sizes(read, write, 1, "vizu.advisor.sizes", groups_);
    column->addWidget(
        disclosureGroup(text(1736), "vizu.advisor.sizesGroup", sizesOpen_, body, groups_));
}

// One editor serves both lists; only read and write differ. The button and field handlers keep
// copies of the two functions, since the references end with this call. The rows show the list as
// it is now, so a change in the number of sizes needs new rows.
QWidget* VizuAdvisorSection::sizes(const std::function<Sizes()>& read,
                                   const std::function<void(Sizes)>& write, std::size_t minimum,
                                   const QString& stem, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    const Sizes list = read();
    // Each write reads the list again: an index is only written while it is still inside.
    auto change = [read, write](std::size_t i, const std::function<void(StageSize&)>& edit) {
        Sizes now = read();
        if (i < now.size()) {
            edit(now[i]);
            write(std::move(now));
        }
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString rowStem = stem + QStringLiteral(".%1").arg(i);
        auto* row = new QHBoxLayout;
        CylinderSizeField::Options size;
        size.lowerLitres = 1;
        size.upperLitres = 30;
        size.width = 52;
        auto* volume =
            new CylinderSizeField(std::move(size), list[i].volumeL, list[i].fillBar, body);
        volume->setStem(rowStem + ".volume");
        connect(volume, &CylinderSizeField::litresEdited, this, [change, i](double litres) {
            // Repeats the field's own limits, so the two must be changed together: 0.5 litres
            // would be stored as 1 and 35 as 30.
            change(i, [&](StageSize& s) { s.volumeL = std::clamp(litres, 1.0, 30.0); });
        });
        row->addWidget(volume);
        NumField::Options fillOptions;
        fillOptions.label = CylinderSizeField::fillMark();
        fillOptions.format.step = 10;
        fillOptions.format.lower = 50;
        fillOptions.format.upper = 300;
        fillOptions.format.digits = 0;
        // The quantity lets the field show the current pressure unit, while the step, the limits
        // and the edited value are given in bar.
        fillOptions.format.quantity = ostrakel::UnitQuantity::pressure;
        fillOptions.width = 56;
        auto* fill = new NumField(std::move(fillOptions), list[i].fillBar, body);
        fill->setStem(rowStem + ".fill");
        connect(fill, &NumField::valueEdited, this, [change, i](double bar) {
            // Held to the same range as the field above: 320 bar would be stored as 300.
            change(i, [&](StageSize& s) { s.fillBar = std::clamp(bar, 50.0, 300.0); });
        });
        row->addWidget(fill);
        auto* remove = new QToolButton(body);
        remove->setObjectName(rowStem + ".remove");
        remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(Qt::red)));
        remove->setAutoRaise(true);
        remove->setAccessibleName(text(1707));
        // With a minimum of 1, a list of two offers removal on both rows and a list of one on
        // neither.
        remove->setEnabled(list.size() > minimum);
        connect(remove, &QToolButton::clicked, this, [read, write, minimum, i] {
            Sizes now = read();
            // The button's state dates from when the row was built, so the fresh list is tested
            // again: it may have become shorter since, and erasing past its end would be undefined
            // behaviour.
            if (now.size() > minimum && i < now.size()) {
                now.erase(now.begin() + static_cast<std::ptrdiff_t>(i));
                write(std::move(now));
            }
        });
        row->addWidget(remove);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* add = new QToolButton(body);
    add->setObjectName(stem + ".add");
    add->setText(QStringLiteral("+"));
    add->setEnabled(list.size() < maxSizes);
    connect(add, &QToolButton::clicked, this, [read, write] {
        Sizes now = read();
        if (now.size() < maxSizes) {
            // A new row repeats the last size, which suits a set of equal stages. The fallback
            // covers a list that has become empty, where back() would be invalid.
            now.push_back(now.empty() ? fallbackSize() : now.back());
            write(std::move(now));
        }
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    return body;
}

// Lines come in a fixed order: closing line when nothing new is proposed, the proposals, apply all
// with its outcome, gains, fixed sizes, notes. An error stands alone and ends the drawing.
void VizuAdvisorSection::showAdvice(QVBoxLayout* column, const StageAdvice& advice,
                                    const ostrakel::VizuAdviceCheck::Outcome& applied,
                                    const ostrakel::PlanInput& input,
                                    const std::optional<Sizes>& fixed) {
    QWidget* parent = column->parentWidget();
    if (advice.error) {
        auto* line =
            new SeverityLine(q(*advice.error), ostrakel::WarningSeverity::danger, false, parent);
        line->setObjectName("vizu.advisor.error");
        column->addWidget(line);
        return;
    }
    const bool ccr = input.settings.mode == ostrakel::BreathingMode::ccr;
    const auto closing = ostrakel::VizuAdviceCheck::closingLine(advice, applied, input);
    // A proposal the plan already holds as it is would apply nothing: it is not offered, and an
    // advice of nothing else reads as the plan's stages reaching the target.
    const bool nothingNew = ostrakel::VizuStageAdvisor::onlyPlanStages(advice, input);
    // The closing line shows once at most: this branch needs no new proposal, the apply-all branch
    // below needs one. A CCR plan gets no closing line here.
    if ((advice.proposals.empty() || nothingNew) && !ccr && closing) {
        if (applied.passes) {
            auto* none = styled(q(*closing), parent, false, true);
            none->setObjectName("vizu.advisor.noneNeeded");
            column->addWidget(none);
        } else {
            addStillFails(column, *closing);
        }
    }
    for (std::size_t i = 0; i < advice.proposals.size(); ++i) {
        const auto& proposal = advice.proposals[i];
        // Skipped proposals keep their number: with the second of three already in the plan, the
        // rows are named 0 and 2.
        if (ostrakel::VizuStageAdvisor::alreadyInPlan(proposal, input)) {
            continue;
        }
        const QString stem = QStringLiteral("vizu.advisor.proposal.%1").arg(i);
        auto* rule = new QFrame(parent);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        column->addWidget(rule);
        auto* line =
            styled(q(ostrakel::VizuFormatter::proposalText(input, proposal)), parent, true);
        line->setObjectName(stem + ".text");
        column->addWidget(line);
        auto* buttons = new QHBoxLayout;
        auto* apply = new QPushButton(text(1308), parent);
        apply->setObjectName(stem + ".apply");
        // The proposal is a copy, but it is applied to the plan the store holds at the click, so
        // changes made since the calculation are kept.
        connect(apply, &QPushButton::clicked, this, [this, proposal] {
            store_.setTech(ostrakel::VizuStageAdvisor::apply(proposal, store_.tech(), false));
        });
        auto* change = new QPushButton(text(1309), parent);
        change->setObjectName(stem + ".edit");
        connect(change, &QPushButton::clicked, this, [this, proposal] { edit(proposal); });
        buttons->addWidget(apply);
        buttons->addWidget(change);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    if (!advice.proposals.empty() && !nothingNew) {
        auto* all = new QPushButton(text(1310), parent);
        all->setObjectName("vizu.advisor.applyAll");
        all->setDefault(true);
        // The whole advice goes in, including proposals the loop above did not show because the
        // plan already holds them.
        connect(all, &QPushButton::clicked, this, [this, advice] {
            store_.setTech(ostrakel::VizuStageAdvisor::applyAll(advice, store_.tech()));
        });
        column->addWidget(all, 0, Qt::AlignLeft);
        // The outcome was checked on the plan with all proposals applied, so it belongs beside
        // this button and not beside a single proposal.
        if (closing && applied.passes) {
            auto* reaches = styled(q(*closing), parent, false);
            reaches->setObjectName("vizu.advisor.reaches");
            ResultWidgets::colour(reaches, ResultWidgets::Colours::green);
            column->addWidget(reaches);
        } else if (closing) {
            addStillFails(column, *closing);
        }
    }
    for (const auto& gain : ostrakel::VizuFormatter::gainLines(advice)) {
        auto* line = styled(q(gain), parent, false);
        line->setFont(ResultWidgets::monospaced(line->font()));
        column->addWidget(line);
    }
    // These are the sizes the calculation used, not stock_, which may have been edited since.
    if (fixed) {
        for (const auto& own : ostrakel::VizuFormatter::fixedLines(input, advice, *fixed)) {
            column->addWidget(styled(q(own), parent, false, true));
        }
    }
    for (const auto& note : advice.notes) {
        column->addWidget(new SeverityLine(q(note.text), note.severity, false, parent));
    }
}

// Notes which plan, cylinders and stages exist at this moment, so that applyEdited() can tell
// later whether the proposal still fits.
void VizuAdvisorSection::edit(const Proposal& proposal) {
    const ostrakel::PlanInput& tech = store_.tech();
    if (!tech.vizu) {
        return;
    }
    Opened opened{tech.id, {}, {}};
    for (const auto& cylinder : tech.cylinders) {
        // Ids are compared as lower-case text here and in applyEdited(), so a difference in letter
        // case alone does not count as a missing cylinder or stage.
        opened.cylinders.insert(cylinder.id.lowercaseText());
    }
    for (const auto& stage : tech.vizu->stages) {
        opened.stages.insert(ostrakel::lowerCased(stage.cylinderId));
    }
    // Only one sheet stays open: a second edit closes the first instead of stacking above it.
    if (editing_) {
        editing_->close();
    }
    // The record is captured by value and stays as it was at opening, however the plan changes
    // under the sheet.
    editing_ = new VizuProposalEditSheet(
        proposal, *tech.vizu,
        [this, opened](const Proposal& edited) { applyEdited(edited, opened); }, this);
    // The sheet is deleted once closed, so the test of editing_ above relies on the pointer
    // turning null then.
    editing_->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and the event loop goes on, so the plan can change before the sheet
    // is confirmed.
    editing_->open();
}

void VizuAdvisorSection::applyEdited(const Proposal& proposal, const Opened& opened) {
    const ostrakel::PlanInput& tech = store_.tech();
    // The proposal was worked out for the cylinders and stages of its moment: with one of them
    // gone it could rewrite a cylinder that is no longer a stage or place a stage by a stale
    // line, so nothing is applied.
    bool intact = tech.id == opened.planId && tech.vizu.has_value();
    // The sets are built only for the same plan with cave data still present, since the stages are
    // read from that data.
    if (intact) {
        std::set<std::string> cylinders;
        for (const auto& cylinder : tech.cylinders) {
            cylinders.insert(cylinder.id.lowercaseText());
        }
        std::set<std::string> stages;
        for (const auto& stage : tech.vizu->stages) {
            stages.insert(ostrakel::lowerCased(stage.cylinderId));
        }
        // std::includes needs sorted ranges, which the sets provide. Additions do no harm: with a
        // and b at opening, a, b and c still pass, while a and c fail because b is gone.
        intact =
            std::includes(cylinders.begin(), cylinders.end(), opened.cylinders.begin(),
                          opened.cylinders.end()) &&
            std::includes(stages.begin(), stages.end(), opened.stages.begin(), opened.stages.end());
    }
    // The user is told why nothing happened, since the sheet was confirmed and the plan stays as
    // it is.
    if (!intact) {
        store_.say(11250);
        return;
    }
    // Works from the current plan and not the one at opening, so cylinders or stages added
    // meanwhile are part of what is changed.
    store_.setTech(ostrakel::VizuStageAdvisor::apply(proposal, tech, false));
}

} // namespace trevanor
