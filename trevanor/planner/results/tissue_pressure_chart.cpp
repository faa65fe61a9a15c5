// The gas pressure of each model compartment over the dive.
#include "trevanor/planner/results/tissue_pressure_chart.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/physics/zhl16c.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <chrono>
#include <cmath>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;
using ostrakel::TissuePressureGas;
namespace TPC = ostrakel::TissuePressureChart;

namespace {

// The chart's own words, in the catalogue.
namespace Words {
inline constexpr TextId title{10610};
inline constexpr TextId model{10611};
inline constexpr TextId loading{10612};
inline constexpr TextId unavailable{10613};
inline constexpr TextId samples{10614};
inline constexpr TextId compartment{10615};
inline constexpr TextId minute{10616};
inline constexpr TextId bar{10617};
inline constexpr TextId elapsed{10618};
inline constexpr TextId fast{10619};
inline constexpr TextId medium{10620};
inline constexpr TextId slow{10621};
inline constexpr TextId pressure{10622};
inline constexpr TextId gas{10623};
inline constexpr TextId halfTime{10624};
} // namespace Words

// Saturation and value are fixed, so compartments differ by hue alone. The opacity lets the
// unselected ones fade without changing colour.
QColor compartmentColour(int c, double opacity = 1) {
    QColor colour = QColor::fromHsvF(static_cast<float>(TPC::hue(std::size_t(c))), 0.8f, 0.8f);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QString bandWord(int c) {
    switch (TPC::band(std::size_t(c))) {
    case TPC::Band::fast:
        return text(Words::fast);
    case TPC::Band::medium:
        return text(Words::medium);
    case TPC::Band::slow:
        return text(Words::slow);
    }
    return {};
}

std::string pressureMark(double v) {
    return TissuePressureTimeChart::number(v).toStdString();
}

std::string minuteMark(double v) {
    return TissuePressureTimeChart::number(v).toStdString();
}

} // namespace

// Rounds to hundredths, then drops the decimals that would be zeros: 3.146 gives 3.15, 12.5 keeps
// one decimal and 12.004 becomes 12.
QString TissuePressureTimeChart::number(double x) {
    if (!std::isfinite(x)) {
        return QLocale().toString(x);
    }
    const double rounded = std::round(x * 100) / 100;
    int digits = 2;
    // The tolerance absorbs binary rounding error. For 12.25, ten times the value is 122.5, not
    // whole, so two decimals stay; for 12.5 it is 125, so one is enough.
    if (std::abs(rounded * 10 - std::round(rounded * 10)) < 1e-9) {
        digits = std::abs(rounded - std::round(rounded)) < 1e-9 ? 0 : 1;
    }
    return QLocale().toString(rounded, 'f', digits);
}

// The pickers, the slider and the mouse all end in redraw(), which draws only from the samples
// that current() lets through. The widget starts on an empty result, so there is a profile to
// compare with before setResult() is first called.
TissuePressureTimeChart::TissuePressureTimeChart(QWidget* parent)
    : QWidget(parent), result_(emptyResult()), modelLabel_(nullptr),
      state_(new QStackedWidget(this)), unavailable_(nullptr), gasPicker_(nullptr),
      compartmentPicker_(new QComboBox(this)), halfTime_(nullptr), plot_(new QChartView(this)),
      reading_(nullptr), slider_(new QSlider(Qt::Horizontal, this)),
      run_(std::make_unique<OffMainRun>(pool_)) {
    setObjectName("tissuePressureTime");
    // With one thread, two reductions never run side by side in this pool.
    pool_.setMaxThreadCount(1);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = headline(text(Words::title), this);
    title->setObjectName("tissuePressureTime.title");
    column->addWidget(title);
    modelLabel_ = caption({}, this);
    modelLabel_->setObjectName("tissuePressureTime.model");
    column->addWidget(modelLabel_);
    column->addWidget(caption(text(Words::model), this));

    auto* loading = caption(text(Words::loading), state_);
    loading->setObjectName("tissuePressureTime.loading");
    unavailable_ = caption(text(Words::unavailable), state_);
    unavailable_->setObjectName("tissuePressureTime.unavailable");
    auto* content = new QWidget(state_);
    // The order of adding sets the page numbers showState() uses: 0 loading, 1 unavailable, 2 the
    // chart with its controls.
    state_->addWidget(loading);
    state_->addWidget(unavailable_);
    state_->addWidget(content);
    column->addWidget(state_);

    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    // The chip values are positions in allTissuePressureGases, and setGas() writes the enum's
    // number back as the selection. The chips, that array and the enum must therefore keep the
    // same order.
    gasPicker_ = new ChoiceChips(
        {{"N₂ + He", QVariant(0)}, {"N₂", QVariant(1)}, {"He", QVariant(2)}}, QVariant(0), content);
    gasPicker_->setObjectName("tissuePressureTime.gas");
    gasPicker_->setStem("tissuePressureTime.gas");
    gasPicker_->setMaximumWidth(420);
    gasPicker_->setToolTip(text(Words::gas));
    connect(gasPicker_, &ChoiceChips::selectionWritten, this, [this](const QVariant& v) {
        setGas(ostrakel::allTissuePressureGases[std::size_t(std::clamp(v.toInt(), 0, 2))]);
    });
    body->addWidget(gasPicker_);
    compartmentPicker_->setObjectName("tissuePressureTime.compartment");
    compartmentPicker_->setToolTip(text(Words::compartment));
    // Items go in by compartment, so the item's index is the compartment's, counted from 0, while
    // the label counts from 1.
    for (int c = 0; c < 16; ++c) {
        compartmentPicker_->addItem(QString::number(c + 1) + " · " + bandWord(c), c);
    }
    // Connected only after filling: the first item added moves the index from -1 to 0, which would
    // call setCompartment() while halfTime_ is still null.
    connect(compartmentPicker_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setCompartment(index); });
    body->addWidget(compartmentPicker_, 0, Qt::AlignLeft);
    halfTime_ = caption({}, content);
    halfTime_->setObjectName("tissuePressureTime.halfTime");
    body->addWidget(halfTime_);

    plot_->setObjectName("tissuePressureTime.plot");
    plot_->setMinimumHeight(280);
    plot_->setRenderHint(QPainter::Antialiasing);
    // A graphics view gets its mouse events on its viewport, so a filter on the view itself would
    // miss them.
    plot_->viewport()->installEventFilter(this);
    body->addWidget(plot_);

    auto* legend = new QWidget(content);
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(12);
    // One example from each band, shown as compartments 1, 8 and 16.
    const std::pair<int, TextId> bands[] = {
        {0, Words::fast}, {7, Words::medium}, {15, Words::slow}};
    for (const auto& [c, word] : bands) {
        auto* dot = label("●", legend);
        colour(dot, compartmentColour(c));
        legendRow->addWidget(dot);
        legendRow->addWidget(caption(QString::number(c + 1) + " · " + text(word), legend));
    }
    legendRow->addStretch(1);
    body->addWidget(legend);
    reading_ = label({}, content, true);
    reading_->setObjectName("tissuePressureTime.readout");
    body->addWidget(reading_);
    slider_->setObjectName("tissuePressureTime.time");
    // The slider counts thousandths of the sampled time span, so its range holds for a dive of any
    // length.
    slider_->setRange(0, 1000);
    slider_->setAccessibleName(text(Words::elapsed));
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // Moves made by showReading() are ignored here; only other changes become a requested
        // time. With samples from 0 to 40 minutes, position 250 asks for minute 10.
        if (settingSlider_ || !current() || current()->points.empty()) {
            return;
        }
        const auto& points = current()->points;
        const double t0 = points.front().time;
        const double t1 = points.back().time;
        setRequestedTime(t0 + (t1 - t0) * value / 1000.0);
    });
    body->addWidget(slider_);
    body->addWidget(caption(text(Words::samples), content));
    // Comes last because it writes to the half-time line. No samples exist yet, so the redraw it
    // asks for returns at once.
    setCompartment(0);
    showState();
}

// The run is let go before the widget's other members, as its callback writes to them; then any
// job left in the pool is waited for.
TissuePressureTimeChart::~TissuePressureTimeChart() {
    run_.reset();
    pool_.waitForDone();
}

// A snapshot counts only if it was made from the profile of the present result; one from an
// earlier dive may still be held but is not handed out. The pointer leads into snapshot_, so it
// must not be kept past the next replacement.
const ostrakel::TissuePressureSamples* TissuePressureTimeChart::current() const {
    if (snapshot_ && snapshot_->profile == result_.profile()) {
        return &snapshot_->samples;
    }
    return nullptr;
}

void TissuePressureTimeChart::setResult(const ostrakel::PlanResult& result) {
    // Compared before result_ is overwritten. A snapshot is required too, so that a first result
    // whose profile equals the initial one still gets its samples made.
    const bool sameProfile = result.profile() == result_.profile() && snapshot_.has_value();
    result_ = result;
    modelLabel_->setText(qs(result_.modelLabel));
    if (!sameProfile) {
        // A time picked on the previous dive means nothing on another profile. The chosen gas and
        // compartment are kept.
        requestedTime_.reset();
        // The job works on its own copy of the profile and never reads the widget from the other
        // thread.
        auto profile = result_.profile();
        run_->start(
            std::chrono::milliseconds(0), std::chrono::seconds(20),
            [profile](const ostrakel::CancellationToken&) {
                return Snapshot{profile, ostrakel::TissuePressureSamples::make(profile)};
            },
            [this](Snapshot made) {
                // The snapshot brings along the profile it was made from, which is how current()
                // can tell whether it still fits. If it does not, showState() stays on loading and
                // redraw() does nothing.
                snapshot_ = std::move(made);
                showState();
                redraw();
            },
            [](const std::exception_ptr&) {});
    }
    // For a new profile the old snapshot no longer matches, so this turns to the loading page at
    // once, or to the unavailable one if the plan has an error.
    showState();
    if (sameProfile) {
        redraw();
    }
}

// An error wins even when samples exist, and samples without points count as unavailable too.
// Loading is what remains: no error, but nothing that fits the current profile yet.
void TissuePressureTimeChart::showState() {
    const auto* samples = current();
    if (result_.error || (samples && samples->points.empty())) {
        state_->setCurrentIndex(1);
    } else if (samples) {
        state_->setCurrentIndex(2);
    } else {
        state_->setCurrentIndex(0);
    }
}

// Press and left-button drag move the time cursor. Handled events return true, so the chart view
// does not act on them as well.
bool TissuePressureTimeChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_->viewport() && plot_->chart()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonDblClick) {
            // Clearing the selection returns the cursor to the end of the series.
            setRequestedTime(std::nullopt);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Moving the mouse without the left button held is left to the view, so hovering does
            // not shift the cursor.
            if (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)) {
                return false;
            }
            // The position goes from viewport to scene, then to chart, then to axis values. Only x
            // is used, so a click at any height picks a time.
            const QPointF scene = plot_->mapToScene(mouse->position().toPoint());
            const QPointF value = plot_->chart()->mapToValue(plot_->chart()->mapFromScene(scene));
            // If the mapping gives no usable number the cursor stays where it is, though the event
            // still counts as handled.
            if (std::isfinite(value.x())) {
                setRequestedTime(value.x());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes the compartment counted from 0. Anything outside 0 … 15 moves to the nearer end, so the
// index -1 of a combo box without a selection becomes 0.
void TissuePressureTimeChart::setCompartment(int compartment) {
    compartment_ = std::clamp(compartment, 0, 15);
    // Setting the index signals back into this method. compartment_ is already stored by then, so
    // the inner call finds both equal and goes no deeper.
    if (compartmentPicker_->currentIndex() != compartment_) {
        compartmentPicker_->setCurrentIndex(compartment_);
    }
    const auto c = std::size_t(compartment_);
    halfTime_->setText(text(Words::halfTime) + ": N₂ " + number(ostrakel::ZHL16C::n2HalfTime[c]) +
                       " " + text(Words::minute) + " · He " +
                       number(ostrakel::ZHL16C::heHalfTime[c]) + " " + text(Words::minute));
    redraw();
}

void TissuePressureTimeChart::setGas(TissuePressureGas gas) {
    gas_ = gas;
    gasPicker_->setSelection(QVariant(int(gas)));
    redraw();
}

// The time is stored as asked, even beyond the samples. Drawing looks up the nearest sample, and
// the slider limits its own position.
void TissuePressureTimeChart::setRequestedTime(std::optional<double> minutes) {
    requestedTime_ = minutes;
    redraw();
}

// Builds a whole new chart for every change, cursor moves included. Without samples it leaves the
// old chart in place, hidden behind another page.
void TissuePressureTimeChart::redraw() {
    const auto* samples = current();
    if (!samples || samples->points.empty()) {
        return;
    }
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    const double tEnd = TPC::timeEnd(*samples);
    // The height comes from the maximum for the chosen gas, not from the highlighted compartment,
    // so changing the compartment leaves the scale alone.
    const double top = TPC::pressureTop(samples->maximum(gas_));
    // Marks at round minutes, not at fifths of the dive.
    auto* xAxis = markedAxis(0, tEnd, 5, false, &minuteMark, chart);
    xAxis->setTitleText(text(Words::elapsed));
    auto* yAxis = markedAxis(0, top, 6, false, &pressureMark, chart);
    yAxis->setTitleText(text(Words::pressure));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    // The highlighted compartment goes last so that it is drawn over the others.
    std::vector<int> order;
    for (int c = 0; c < 16; ++c) {
        if (c != compartment_) {
            order.push_back(c);
        }
    }
    order.push_back(compartment_);
    for (int c : order) {
        const bool chosen = c == compartment_;
        QLineSeries* series = nullptr;
        std::size_t segment = std::size_t(-1);
        for (const auto& p : samples->points) {
            // A new series starts wherever the segment changes, so no line joins the end of one
            // segment to the start of the next. Points in segments 0, 0, 1, 1 give compartment
            // index 3 the series "3:0" and "3:1".
            if (!series || p.segment != segment) {
                series = new QLineSeries(chart);
                series->setName(QString("%1:%2").arg(c).arg(p.segment));
                series->setPen(QPen(compartmentColour(c, chosen ? 1 : 0.42), chosen ? 3 : 1));
                chart->addSeries(series);
                series->attachAxis(xAxis);
                series->attachAxis(yAxis);
                segment = p.segment;
            }
            series->append(p.time, p.value(std::size_t(c), gas_));
        }
    }
    // The cursor stands at the time of the sample found, which may differ a little from the time
    // asked for. If none is found, the curves are shown without it.
    if (const auto* s = samples->nearest(requestedTime_)) {
        auto* rule = new QLineSeries(chart);
        rule->append(s->time, 0);
        rule->append(s->time, top);
        QPen dashed(secondary(this), 1);
        dashed.setDashPattern({3, 3});
        rule->setPen(dashed);
        auto* mark = new QScatterSeries(chart);
        mark->append(s->time, s->value(std::size_t(compartment_), gas_));
        mark->setColor(compartmentColour(compartment_));
        mark->setBorderColor(compartmentColour(compartment_));
        mark->setMarkerSize(8);
        // Both are handled through their common base. Axes can be attached only to a series
        // already in the chart, hence the order.
        for (auto* series :
             {static_cast<QAbstractSeries*>(rule), static_cast<QAbstractSeries*>(mark)}) {
            chart->addSeries(series);
            series->attachAxis(xAxis);
            series->attachAxis(yAxis);
        }
    }
    // The view gives up the old chart when it gets the new one, so deleting it is left to this
    // method, after the swap.
    QChart* old = plot_->chart();
    plot_->setChart(chart);
    delete old;
    showReading();
}

// Writes out the same sample the cursor marks, then brings the slider into line. N₂, He and their
// sum are all given, whichever gas is plotted.
void TissuePressureTimeChart::showReading() {
    const auto* samples = current();
    const auto* s = samples ? samples->nearest(requestedTime_) : nullptr;
    if (!s) {
        reading_->clear();
        return;
    }
    const auto c = std::size_t(compartment_);
    const QString minute = text(Words::minute);
    // Partial pressures read in bar in both unit systems, as a ppO2 does everywhere else.
    const QString bar = text(Words::bar);
    reading_->setText(text(Words::compartment) + " " + QString::number(compartment_ + 1) + " · " +
                      number(s->time) + " " + minute + " · N₂ " + number(s->n2[c]) + " " + bar +
                      " · He " + number(s->he[c]) + " " + bar + " · N₂ + He " +
                      number(s->n2[c] + s->he[c]) + " " + bar);
    slider_->setAccessibleDescription(number(s->time) + " " + minute);
    const auto& points = samples->points;
    const double t0 = points.front().time;
    const double t1 = points.back().time;
    // The slider follows the requested time rather than the sample's, so it does not jump to the
    // nearest sample while being dragged. With no request it stands at the end.
    const double t = requestedTime_.value_or(t1);
    // setValue signals at once. Without this flag the handler would take the position, rounded to
    // thousandths, as a new request and start another redraw from within this one.
    settingSlider_ = true;
    // Minute 10 of samples from 0 to 40 gives 250, and times outside the samples stop at 0 or
    // 1000. When all samples share one time, the division is skipped and the slider goes to its
    // end.
    slider_->setValue(t1 > t0 ? ostrakel::clampedInt((t - t0) / (t1 - t0) * 1000, 0, 1000, 1000)
                              : 1000);
    settingSlider_ = false;
}

} // namespace trevanor
