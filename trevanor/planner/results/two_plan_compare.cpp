// The current plan against a second plan.
#include "trevanor/planner/results/two_plan_compare.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/result_charts.hpp"
#include "ostrakel/docs/result_grids.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;

namespace {

// The series is filled but not yet in the chart; comparisonChart() adds it once the axes are
// there.
QLineSeries* compareLine(const std::vector<ostrakel::ResultCharts::XY>& points, const QPen& pen,
                         const QString& name, QChart* chart) {
    auto* series = new QLineSeries(chart);
    series->setName(name);
    for (const auto& p : points) {
        series->append(p.x, p.y);
    }
    series->setPen(pen);
    return series;
}

// Plan A is drawn in blue with solid lines and plan B in orange with dashes. The ceilings take
// their plan's colour at half opacity and in a thinner line, so they stay behind the depth curves
// to the eye.
QChart* comparisonChart(const ostrakel::PlanResult& a, const ostrakel::PlanResult& b) {
    const auto model = ostrakel::ResultCharts::comparison(a, b);
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    QPen depthB(Colours::orange, 2);
    depthB.setDashPattern({3, 2});
    QColor halfBlue = Colours::blue;
    halfBlue.setAlphaF(0.5f);
    QColor halfOrange = Colours::orange;
    halfOrange.setAlphaF(0.5f);
    QPen ceilingB(halfOrange, 0.8);
    ceilingB.setDashPattern({3, 3});
    const QList<QLineSeries*> series{compareLine(model.depthA, QPen(Colours::blue, 2), "A", chart),
                                     compareLine(model.depthB, depthB, "B", chart),
                                     compareLine(model.ceilingA, QPen(halfBlue, 0.8), "cA", chart),
                                     compareLine(model.ceilingB, ceilingB, "cB", chart)};
    // The time axis covers the longer of the two plans: ends at 35 and 52 give 52. Starting at 1
    // keeps the axis from collapsing when neither has points.
    double tEnd = 1;
    for (const auto* points : {&model.depthA, &model.depthB}) {
        for (const auto& p : *points) {
            tEnd = std::max(tEnd, p.x);
        }
    }
    auto* x = markedAxis(0, tEnd, 10, false, &ostrakel::ResultCharts::timeMark, chart);
    auto* y = markedAxis(0, std::max(1.0, model.depthTop), 6, true,
                         &ostrakel::ResultCharts::depthMark, chart);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Attaching needs both the series and the axes in the chart, so it comes last. All four lines
    // share one pair of axes and can be compared directly.
    for (auto* s : series) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chart;
}

} // namespace

// Only the frame is built here. The title, the list of plans and the comparison stay empty until
// refresh() is called, directly or through one of the setters.
TwoPlanCompare::TwoPlanCompare(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), titleA_(nullptr), sourcePicker_(nullptr),
      picker_(new QComboBox(this)), noOther_(nullptr), body_(new QVBoxLayout()),
      run_(std::make_unique<OffMainRun>(pool_)) {
    setObjectName("twoPlanCompare");
    pool_.setMaxThreadCount(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* choice = new QHBoxLayout();
    titleA_ = label({}, this);
    QFont bold = titleA_->font();
    bold.setBold(true);
    titleA_->setFont(bold);
    choice->addWidget(titleA_);
    choice->addStretch(1);
    sourcePicker_ = new ChoiceChips(
        {{text(TextId{1229}), QVariant(0)}, {text(TextId{1230}), QVariant(1)}}, QVariant(0), this);
    sourcePicker_->setObjectName("twoPlanCompare.source");
    sourcePicker_->setStem("twoPlanCompare.source");
    connect(sourcePicker_, &ChoiceChips::selectionWritten, this,
            [this](const QVariant& v) { setSource(v.toInt()); });
    choice->addWidget(sourcePicker_);
    picker_->setObjectName("twoPlanCompare.b");
    // activated comes only from a choice by the user, not from code setting the index. That lets
    // rebuildPicker() clear and refill the box without setting off another refresh.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (source_ == 0) {
            setVariant(index);
        } else {
            // The index is looked up in a freshly read list, built in the same order as the
            // entries in the box. If the list has become shorter in the meantime, an index past
            // its end is ignored.
            const auto list = others();
            if (index >= 0 && std::size_t(index) < list.size()) {
                setSavedId(list[std::size_t(index)].id);
            }
        }
    });
    choice->addWidget(picker_);
    noOther_ = caption({}, this);
    noOther_->setObjectName("twoPlanCompare.noOther");
    choice->addWidget(noOther_);
    column->addLayout(choice);
    column->addLayout(body_);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(headline(text(TextId{1232}), this));
}

// The run's callback writes to this widget, so the run is let go first; then the pool is waited
// for until no job is left.
TwoPlanCompare::~TwoPlanCompare() {
    run_.reset();
    pool_.waitForDone();
}

// With the OwUi switch on, the current plan is left out by its id, so it is not offered for
// comparison with itself. With it off, all saved plans are listed.
std::vector<ostrakel::PlanInput> TwoPlanCompare::others() const {
    if (!ostrakel::OwUi::isOn(store_.defaults())) {
        return store_.saved();
    }
    std::vector<ostrakel::PlanInput> list;
    for (const auto& plan : store_.saved()) {
        if (plan.id != store_.tech().id) {
            list.push_back(plan);
        }
    }
    return list;
}

// Source 0 takes a variant derived from the current plan; any other source takes a saved plan by
// id. Nothing comes back when no id is chosen, when the id is no longer among the saved plans, or
// when the variant number is out of range.
std::optional<ostrakel::PlanInput> TwoPlanCompare::planB() const {
    if (source_ != 0) {
        if (!savedId_) {
            return std::nullopt;
        }
        for (const auto& plan : store_.saved()) {
            if (plan.id == *savedId_) {
                return plan;
            }
        }
        return std::nullopt;
    }
    const auto variants = ostrakel::PlanComparison::variants(store_.tech());
    if (variant_ >= 0 && std::size_t(variant_) < variants.size()) {
        return variants[std::size_t(variant_)];
    }
    return std::nullopt;
}

bool TwoPlanCompare::pending() const {
    return run_->pending();
}

// The variant and the saved id are both kept, so going back to a source finds its earlier choice
// again.
void TwoPlanCompare::setSource(int source) {
    source_ = source;
    refresh();
}

void TwoPlanCompare::setVariant(int variant) {
    variant_ = variant;
    refresh();
}

void TwoPlanCompare::setSavedId(std::optional<ostrakel::Uuid> id) {
    savedId_ = std::move(id);
    refresh();
}

// Refills the controls from the store and the stored choice. The choice itself is not changed,
// even if the list no longer contains it.
void TwoPlanCompare::rebuildPicker() {
    titleA_->setText("A: " + qs(ostrakel::PlanComparison::label(store_.tech())));
    sourcePicker_->setSelection(QVariant(source_));
    picker_->clear();
    const auto list = others();
    if (source_ == 0) {
        for (const auto& v : ostrakel::PlanComparison::variants(store_.tech())) {
            picker_->addItem(qs(ostrakel::PlanComparison::label(v)));
        }
        picker_->setCurrentIndex(variant_);
    } else {
        // With -1 the box shows no selection, which is right while no saved plan is chosen or the
        // chosen one is not listed.
        int current = -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            picker_->addItem(qs(ostrakel::PlanCodes::shownName(list[i])));
            if (savedId_ && list[i].id == *savedId_) {
                current = int(i);
            }
        }
        picker_->setCurrentIndex(current);
    }
    // The notice takes the place of the box only for saved plans; for variants the box stays
    // visible.
    const bool empty = source_ != 0 && list.empty();
    picker_->setVisible(!empty);
    noOther_->setVisible(empty);
    noOther_->setText(ostrakel::OwUi::isOn(store_.defaults())
                          ? qs(ostrakel::OwUiText::text("owCmpNoOther"))
                          : text(TextId{1233}));
}

// The controls are refilled before the key is compared, because labels and the list of saved plans
// can change while the calculation stays the same. All three setters end here.
void TwoPlanCompare::refresh() {
    rebuildPicker();
    // The whole calculation input is the key: a hash could let a changed plan keep old results.
    Key key{source_, variant_, savedId_, store_.tech().calculationInput()};
    // On the first call there is no key yet, so the work always goes ahead.
    if (key_ && *key_ == key) {
        return;
    }
    // Stored before the run starts, so another refresh with the same choice does not restart a
    // calculation still under way.
    key_ = std::move(key);
    const auto b = planB();
    if (!b) {
        // Without a second plan, the run is cancelled so that a late result cannot bring a
        // comparison back. a_ is kept, so an error it holds is still shown.
        run_->cancel();
        b_.reset();
        showComparison();
        return;
    }
    // Both inputs are copied here, and the job works from the copies without touching the store
    // from its own thread.
    const ostrakel::PlanInput a = store_.tech();
    run_->start(
        std::chrono::milliseconds(0), std::chrono::seconds(20),
        [a, planB = *b](const ostrakel::CancellationToken&) {
            // Both plans are worked out in one job, so their results arrive together and a new A
            // is never set beside an old B.
            return std::pair{ostrakel::Planning::plan(a), ostrakel::Planning::plan(planB)};
        },
        [this,
         inputs = std::pair{a, *b}](std::pair<ostrakel::PlanResult, ostrakel::PlanResult> results) {
            a_ = std::move(results.first);
            b_ = std::move(results.second);
            // The inputs are kept with their results, as the store may hold a changed plan by the
            // time these arrive. Until then the previous comparison stays on show.
            inputs_ = inputs;
            showComparison();
        },
        [](const std::exception_ptr&) {});
}

// Builds the body anew from the results held, with three outcomes: chart and table when both plans
// worked, one error line when a plan failed, and nothing when there is no pair to compare.
void TwoPlanCompare::showComparison() {
    clear(body_);
    if (a_ && b_ && inputs_ && !a_->error && !b_->error) {
        auto* chart = new QChartView(comparisonChart(*a_, *b_), this);
        chart->setObjectName("twoPlanCompare.chart");
        chart->setFixedHeight(220);
        chart->setRenderHint(QPainter::Antialiasing);
        body_->addWidget(chart);
        body_->addWidget(headline(text(TextId{1231}), this));
        auto* holder = new QWidget(this);
        holder->setObjectName("twoPlanCompare.table");
        auto* grid = new QGridLayout(holder);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(3);
        // Returns the label it was given, so that it can be wrapped around a label inside an
        // addWidget call.
        const auto bold = [](QLabel* l) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            return l;
        };
        grid->addWidget(bold(label("A", holder)), 0, 1, Qt::AlignRight);
        auto* headB = bold(label("B", holder));
        colour(headB, Colours::orange);
        grid->addWidget(headB, 0, 2, Qt::AlignRight);
        grid->addWidget(bold(label("B − A", holder)), 0, 3, Qt::AlignRight);
        // These are the inputs the results were calculated from, not the plans as they stand now
        // in the store.
        const auto& [planA, planBInput] = *inputs_;
        // One plan with a vizu is enough to switch the whole table, so titles, values and
        // differences are all made with the same setting.
        const bool cave = planA.vizu.has_value() || planBInput.vizu.has_value();
        // Row 0 holds the headings. The object names use the same number, so the first line of
        // values is found as "twoPlanCompare.a.1" and "twoPlanCompare.b.1".
        int r = 1;
        for (const auto& row : ostrakel::PlanComparison::rows(planA, *a_, planBInput, *b_)) {
            auto* title = label(qs(ostrakel::TwoPlanText::title(row, cave)), holder);
            title->setObjectName(QString("twoPlanCompare.title.%1").arg(r));
            grid->addWidget(title, r, 0);
            auto* va =
                label(qs(ostrakel::TwoPlanText::value(row, ostrakel::TwoPlanText::Side::a, cave)),
                      holder);
            va->setObjectName(QString("twoPlanCompare.a.%1").arg(r));
            va->setFont(monospaced(va->font()));
            grid->addWidget(va, r, 1, Qt::AlignRight);
            auto* vb =
                label(qs(ostrakel::TwoPlanText::value(row, ostrakel::TwoPlanText::Side::b, cave)),
                      holder);
            vb->setObjectName(QString("twoPlanCompare.b.%1").arg(r));
            vb->setFont(monospaced(vb->font()));
            colour(vb, Colours::orange);
            grid->addWidget(vb, r, 2, Qt::AlignRight);
            const auto d = ostrakel::TwoPlanText::difference(row, cave);
            auto* vd = bold(label(qs(d.text), holder));
            vd->setObjectName(QString("twoPlanCompare.delta.%1").arg(r));
            using T = ostrakel::TwoPlanText::Trend;
            // The colour follows the trend reported with the difference, not the sign of the
            // number. A difference that is neither better nor worse gets the secondary colour.
            colour(vd, d.trend == T::worse    ? Colours::red
                       : d.trend == T::better ? Colours::green
                                              : secondary(this));
            grid->addWidget(vd, r, 3, Qt::AlignRight);
            ++r;
        }
        body_->addWidget(holder);
    } else if (a_ && a_->error) {
        // Plan A's error comes first: if both plans failed, only this one is shown, and B's
        // appears once A works.
        auto* l = label(qs(*a_->error), this, true);
        colour(l, Colours::red);
        body_->addWidget(l);
    } else if (b_ && b_->error) {
        auto* l = label(qs(*b_->error), this, true);
        colour(l, Colours::red);
        body_->addWidget(l);
    }
}

} // namespace trevanor
