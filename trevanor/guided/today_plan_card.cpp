// The card at the head of the dive log that offers to log today's guided plan.
#include "trevanor/guided/today_plan_card.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_run.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_calendar.hpp"
#include "ostrakel/guided/plan_codes.hpp"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using PlanSummaryText::Word;

// Looks the word up at each call, so a refresh() after a language change picks up the new text.
QString tw(Word word) {
    return q(PlanSummaryText::word(word));
}

} // namespace

// The outer layout has to exist before the first refresh(), which adds the content to it. Each
// signal leads to a full rebuild, whatever it was that changed.
TodayPlanCard::TodayPlanCard(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName("log.todayPlan");
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 10, 16, 0);
    connect(&store_.guided(), &StoreGuided::changed, this, [this](int) { refresh(); });
    connect(&store_, &Store::languageChanged, this, &TodayPlanCard::refresh);
    connect(&store_, &Store::unitsChanged, this, &TodayPlanCard::refresh);
    refresh();
}

// Drops the old content first, then passes three gates: a plan with a summary, a dive day of
// today, and numbers not yet logged. Failing one leaves the card hidden with offered_ false;
// passing all of them builds the content anew.
void TodayPlanCard::refresh() {
    GuidedUi::retire(content_);
    // Cleared at once, because the early returns below would otherwise leave a pointer to the
    // retired widget for the next refresh() to retire again.
    content_ = nullptr;
    offered_ = false;
    auto& vm = store_.guided().duzedurid();
    const auto mode = vm.activeMode();
    if (!mode || !vm.shownTree(*mode).summary) {
        hide();
        return;
    }
    // Two trees are used: the summary and the plan's name come from the shown one, while the dive
    // date, the site and the stale mark come from the mode's own tree.
    const auto shown = vm.shownTree(*mode);
    const auto tree = vm.tree(*mode);
    const ostrakel::GuidedCalendar calendar(QTimeZone::systemTimeZoneId().toStdString());
    const auto now = ostrakel::Date::now();
    // Both sides are worked out from the same `now` and the same local calendar, so a refresh
    // around midnight cannot compare two different days.
    if (!(ostrakel::PlanCodes::diveDay(tree.answers.diveDate, now, calendar) ==
          calendar.startOfDay(now))) {
        hide();
        return;
    }
    // The whole summary is compared, not just the mode, so a plan logged once is offered again
    // when a recalculation changes its summary.
    if (const auto it = vm.divedFor().find(*mode);
        it != vm.divedFor().end() && it->second == *shown.summary) {
        hide();
        return;
    }
    offered_ = true;
    content_ = new QWidget(this);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* heading = new QLabel(tw(Word::todayHeading), content_);
    GuidedUi::small(heading, true);
    heading->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    col->addWidget(heading);
    auto* line = new QLabel(content_);
    line->setObjectName("log.todayLine");
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setText(q(PlanSummaryText::todayLine(
        *mode, ostrakel::PlanCodes::planName(shown, vm.context(), ostrakel::PlanCodes::isRu()),
        tree.answers.site.has_value())));
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);
    col->addWidget(line);
    // A stale plan is still offered, with this warning; press() then asks before logging it.
    if (tree.stale) {
        auto* warn = new QLabel(QStringLiteral("\u26A0 ") + tw(Word::outOfDate), content_);
        warn->setObjectName("log.todayStale");
        GuidedUi::small(warn);
        GuidedUi::tone(warn, GuidedUi::Tone::orange);
        col->addWidget(warn);
    }
    auto* dived = new QPushButton(tw(Word::todayDived), content_);
    dived->setObjectName("log.todayDived");
    dived->setDefault(true);
    connect(dived, &QPushButton::clicked, this, &TodayPlanCard::press);
    col->addWidget(dived, 0, Qt::AlignLeft);
    layout()->addWidget(content_);
    // A child made while its parent is already visible stays hidden until it is shown.
    content_->show();
    show();
}

// Reads the mode and trees again instead of relying on what refresh() saw. A current plan is
// logged at once, a stale one only after the question is answered with go.
void TodayPlanCard::press() {
    auto& vm = store_.guided().duzedurid();
    const auto mode = vm.activeMode();
    if (!mode) {
        return;
    }
    const ostrakel::ProvMode m = *mode;
    const auto shown = vm.shownTree(m);
    if (!vm.tree(m).stale) {
        GuidedRun::logDive(store_, m, shown, this);
        return;
    }
    // The box belongs to the card and not to content_, so a refresh() while the question is open
    // does not destroy it.
    auto* box = new QMessageBox(QMessageBox::Warning, tw(Word::outOfDate), tw(Word::staleAsk),
                                QMessageBox::NoButton, this);
    box->setObjectName("log.todayAsk");
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    auto* go = box->addButton(tw(Word::go), QMessageBox::AcceptRole);
    go->setObjectName("log.todayGo");
    box->addButton(tw(Word::cancel), QMessageBox::RejectRole)->setObjectName("log.todayCancel");
    // `shown` is captured by value: what gets logged is the plan as it stood at the press, even if
    // it is recalculated while the box is open. Cancelling or closing the box leaves a clicked
    // button other than `go`, and nothing is logged.
    connect(box, &QMessageBox::finished, this, [this, box, go, m, shown] {
        if (box->clickedButton() == go) {
            GuidedRun::logDive(store_, m, shown, this);
        }
    });
    // Returns at once; the answer arrives in the handler above, so that must be connected first.
    box->open();
}

} // namespace trevanor
