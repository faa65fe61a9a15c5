// The gas step's "last plan" branch.
#include "trevanor/guided/last_plan_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/flow_chips.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

using GuidedUi::pt;

} // namespace

QString LastPlanView::dateText(ostrakel::Date date) {
    return DateForms::date(date);
}

// The only state the view keeps for itself is whether the list is open; the rest is read from the
// model on each refresh(). column_ is made once, and refresh() puts a whole new content_ into it
// each time.
LastPlanView::LastPlanView(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), guided_(guided), mode_(mode) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    connect(&guided_, &StoreGuided::changed, this, [this](int field) {
        // The signal carries the changed field as a plain number, hence the cast; changes to other
        // fields leave the view as it is.
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            refresh();
        }
    });
    refresh();
}

// Everything is made again from the model, so no label has to be updated in place. The order below
// is the order on screen: warning, card, then the list of other plans.
void LastPlanView::refresh() {
    auto& model = guided_.duzedurid();
    // The card pressed may be the sender still running: it goes once the press is over.
    GuidedUi::retire(content_);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column_->addWidget(content_);
    const auto chosen = model.chosenLastPlan(mode_);
    // Without a plan the note is all there is: what follows reads *chosen throughout.
    if (!chosen) {
        auto* none = new QLabel(
            pt("Сохранённых планов этого режима пока нет.", "No saved plans of this mode yet."),
            content_);
        none->setObjectName("plan.last.none");
        GuidedUi::small(none, false, true);
        column->addWidget(none);
        return;
    }
    const auto plans = model.plansOfMode(mode_);
    const auto newest = model.lastPlan(mode_);
    const double depth = model.tree(mode_).answers.depth;
    // front() needs at least one level; a plan without levels has no depth to compare and gets no
    // warning. With levels at 18, 45 and 30 m the deepest is 45, and setMismatch() weighs that
    // against the depth planned now.
    if (!chosen->levels.empty()) {
        double deepest = chosen->levels.front().depthM;
        for (const auto& level : chosen->levels) {
            deepest = std::max(deepest, level.depthM);
        }
        if (ostrakel::DuzeduridGasFork::setMismatch(deepest, depth)) {
            auto* row = new QFrame(content_);
            row->setObjectName("plan.setMismatch");
            row->setStyleSheet(QStringLiteral("#plan\\.setMismatch { background: rgba(255, 149, 0, "
                                              "0.12); border-radius: 10px; }"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 8, 8, 8);
            auto* text = new QLabel(pt("Набор не соответствует глубине — предложить заново",
                                       "The set does not match the depth — propose again"),
                                    row);
            text->setWordWrap(true);
            GuidedUi::small(text);
            auto* propose = new QPushButton(pt("Предложить заново", "Propose again"), row);
            propose->setObjectName("plan.setMismatchPropose");
            // A mismatch only warns, and the plan's card is still drawn below; the button asks the
            // model for the calculated branch instead.
            connect(propose, &QPushButton::clicked, this,
                    [this] { guided_.duzedurid().selectBranch(mode_, ostrakel::GasBranch::calc); });
            line->addWidget(text, 1);
            line->addSpacing(4);
            line->addWidget(propose);
            column->addWidget(row);
        }
    }
    auto* card = new QFrame(content_);
    card->setObjectName("plan.last.card");
    card->setStyleSheet(QStringLiteral("#plan\\.last\\.card { border: 2px solid palette(highlight);"
                                       " border-radius: 12px; }"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(10, 10, 10, 10);
    cardColumn->setSpacing(4);
    if (model.lastMissing(mode_)) {
        auto* deleted = new QLabel(QStringLiteral("\u24d8 ") +
                                       pt("Запомненный план удалён — берём самый новый",
                                          "The remembered plan was deleted — the newest one is "
                                          "used"),
                                   card);
        deleted->setObjectName("plan.last.deleted");
        deleted->setWordWrap(true);
        GuidedUi::small(deleted);
        GuidedUi::tone(deleted, GuidedUi::Tone::orange);
        cardColumn->addWidget(deleted);
    }
    auto* name = new QLabel(q(ostrakel::PlanCodes::shownName(*chosen)), card);
    name->setObjectName("plan.last.name");
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    cardColumn->addWidget(name);
    // The newest plan may be absent, so it is tested before its id is read. Comparing ids rather
    // than positions keeps this true whatever order the plans come in.
    const bool isNewest = newest && newest->id == chosen->id;
    auto* when = new QLabel(
        (isNewest ? pt("последний план режима", "last plan of the mode") + QStringLiteral(" · ")
                  : QString()) +
            dateText(chosen->savedAt),
        card);
    when->setObjectName("plan.last.date");
    GuidedUi::small(when, false, true);
    cardColumn->addWidget(when);
    std::vector<ostrakel::CardCylinder> cylinders;
    for (const auto& c : chosen->cylinders) {
        // Disabled cylinders are left out before grouping, so neither the counts nor the chips
        // include them. A cylinder without a working pressure is described by its start pressure.
        if (c.enabled) {
            cylinders.push_back({c.gas.name(), c.volumeL, c.role,
                                 c.workingPressureBar.value_or(c.startPressureBar)});
        }
    }
    std::vector<QString> items;
    std::vector<ostrakel::GasRole> roles;
    // A group of one shows the gas alone, a group of two puts "2 ×" before it. Both lists are
    // filled in the same pass, since item i and role i belong to the same group.
    for (const auto& [count, c] : ostrakel::DuzeduridGasFork::grouped(cylinders)) {
        items.push_back((count >= 2 ? QString::number(count) + " \u00d7 " : QString()) + q(c.gas));
        roles.push_back(c.role);
    }
    cardColumn->addWidget(new FlowChips(std::move(items), std::move(roles), card));
    column->addWidget(card);
    // With a single plan there is nothing to switch to, so neither the button nor the list
    // appears, even if showAll_ is still set.
    if (plans.size() >= 2) {
        auto* other = new QPushButton(
            pt("выбрать другой план", "pick another plan") +
                (showAll_ ? QStringLiteral("  \u25b4") : QStringLiteral("  \u25be")),
            content_);
        other->setObjectName("plan.last.other");
        other->setFlat(true);
        connect(other, &QPushButton::clicked, this, [this] {
            // The arrow and the list are drawn only by refresh(), so the flag is turned first and
            // everything is then made again, this button included.
            showAll_ = !showAll_;
            refresh();
        });
        column->addWidget(other, 0, Qt::AlignLeft);
        if (showAll_) {
            for (const auto& plan : plans) {
                QStringList gases;
                for (const auto& c : plan.cylinders) {
                    gases << q(c.gas.name());
                }
                const bool mark = plan.id == chosen->id;
                auto* row = new QPushButton(
                    (mark ? QStringLiteral("\u2714  ") : QStringLiteral("\u25cb  ")) +
                        q(ostrakel::PlanCodes::shownName(plan)) + "\n      " +
                        gases.join(QStringLiteral(" · ")),
                    content_);
                row->setObjectName("plan.last.plan." + q(plan.id.text()));
                row->setFlat(true);
                row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"));
                // The handler runs after plans, a local of refresh(), is gone, so it keeps its own
                // copy of the plan.
                const auto picked = plan;
                connect(row, &QPushButton::clicked, this, [this, picked] {
                    // Closed before the model is told: should useLast() raise a change that
                    // redraws the view at once, that redraw already finds the list shut. The
                    // refresh() after it covers the case where no such change comes.
                    showAll_ = false;
                    guided_.duzedurid().useLast(mode_, picked);
                    refresh();
                });
                column->addWidget(row);
            }
        }
    }
}

} // namespace trevanor
