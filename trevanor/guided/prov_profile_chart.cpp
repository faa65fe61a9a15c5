// The guided plan's profile chart.
#include "trevanor/guided/prov_profile_chart.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/prov_profile_geometry.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
// Qt's "slots" keyword would rewrite the palette's function of that name.
#pragma push_macro("slots")
#undef slots
#include "ostrakel/docs/gas_palette.hpp"
#pragma pop_macro("slots")
#include "ostrakel/docs/profile_chart_geometry.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

namespace Geo = ProvProfileGeometry;

QString navText(const char* id) {
    return q(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
}

// Judged by the window background's lightness on a 0 to 1 scale, so 0.2 counts as dark and 0.9 as
// light. The canvas and the legend both ask here, which keeps them on the same half of each colour
// pair.
bool darkScheme(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor rgb(const ostrakel::GasPalette::RGB& c) {
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}

// The slot is a position in the gas order, not a cylinder index. The chart's lines, switch dots
// and legend swatches all take their gas colour from here, so one slot looks the same in each.
QColor slotColour(std::int64_t slot, bool dark) {
    const auto& pair = ostrakel::GasPalette::slot(slot);
    return rgb(dark ? pair.dark : pair.light);
}

} // namespace

/// The drawing surface; paints the scene of its result at its own size.
class ProvProfileCanvas : public QWidget {
public:
    // The height is fixed at 150 while the width follows the layout, so only the time axis
    // stretches with the window.
    explicit ProvProfileCanvas(QWidget* parent) : QWidget(parent) {
        setObjectName("plan.profileCanvas");
        setMinimumHeight(150);
        setMaximumHeight(150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Keeps the pointers without copying. Painting happens later, from the event loop, so both
    // objects must outlive the next paint or be replaced by another call first. A null result
    // leaves the surface blank; a null input is allowed alongside a result.
    void setResult(const ostrakel::PlanResult* result, const ostrakel::PlanInput* input) {
        result_ = result;
        input_ = input;
        if (result_) {
            setAccessibleName(navText("profAria"));
            setAccessibleDescription(q(Geo::ariaValue(*result_, input_)));
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!result_) {
            return;
        }
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 0.78);
        // Measures with the same reduced font that draws the labels below. If the two differed,
        // the places the scene finds clear of lines and other labels would not fit the painted
        // text.
        const auto measure = [&font](const std::string& text, bool bold) {
            QFont f = font;
            f.setBold(bold);
            const QFontMetricsF m(f);
            return Geo::TextSize{m.horizontalAdvance(q(text)), m.height()};
        };
        // Worked out afresh on each paint from the current size, so a resize needs no cached
        // geometry to be invalidated.
        const auto scene = Geo::scene(*result_, input_, width(), height(), measure);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = darkScheme(palette());
        const QColor primary = palette().color(QPalette::WindowText);
        const QColor secondary = palette().color(QPalette::PlaceholderText);
        // The slot matters only for the slot ink, which is why the labels can pass 0. Accent
        // stands for a cylinder that is not in the gas order.
        const auto colour = [&](Geo::Ink ink, std::int64_t slot) {
            switch (ink) {
            case Geo::Ink::slot:
                return slotColour(slot, dark);
            case Geo::Ink::accent:
                return palette().color(QPalette::Highlight);
            case Geo::Ink::primary:
                return primary;
            case Geo::Ink::secondary:
                return secondary;
            case Geo::Ink::shortage:
                return rgb(dark ? ostrakel::GasPalette::shortageDark()
                                : ostrakel::GasPalette::shortageLight());
            }
            return primary;
        };
        const auto pt = [](const Geo::Point& a) { return QPointF(a.x, a.y); };
        QPainterPath axes;
        // The scene fills in three axis points even for an empty profile, so the first one exists.
        axes.moveTo(pt(scene.axes[0]));
        for (std::size_t i = 1; i < scene.axes.size(); ++i) {
            axes.lineTo(pt(scene.axes[i]));
        }
        p.setPen(QPen(secondary, 0.5));
        p.drawPath(axes);
        if (!scene.ceiling.empty()) {
            QPainterPath ceiling;
            ceiling.moveTo(pt(scene.ceiling.front()));
            for (const auto& c : scene.ceiling) {
                ceiling.lineTo(pt(c));
            }
            QColor dim = secondary;
            dim.setAlphaF(0.7f);
            QPen pen(dim, 0.8, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            // Qt counts dashes in pen widths, not in surface units. Dividing by the width of 0.8
            // gives 3.75 widths, which is 3 units of dash and 3 of gap; a change of pen width has
            // to be made in both places.
            pen.setDashPattern({3 / 0.8, 3 / 0.8});
            p.setPen(pen);
            p.drawPath(ceiling);
        }
        for (const auto& line : scene.profile) {
            // Each segment is drawn alone because its gas colour may differ from its neighbour's.
            // The round caps fill the corners where two separate segments meet.
            p.setPen(QPen(colour(line.ink, line.slot), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(pt(line.a), pt(line.b));
        }
        // Without this the dots would be outlined in the last segment's pen and come out larger
        // than their diameter.
        p.setPen(Qt::NoPen);
        for (const auto& dot : scene.dots) {
            p.setBrush(colour(dot.ink, dot.slot));
            const double r = dot.diameter / 2;
            p.drawEllipse(pt(dot.centre), r, r);
        }
        for (const auto& label : scene.labels) {
            QFont f = font;
            f.setBold(label.bold);
            p.setFont(f);
            p.setPen(colour(label.ink, 0));
            const QFontMetricsF m(f);
            const QString text = q(label.text);
            const double w = m.horizontalAdvance(text);
            // A trailing label ends at its point, any other is centred on it: with a width of 60
            // at x = 100, the text starts at 40 or at 70.
            double x = label.trailing ? label.at.x - w : label.at.x - w / 2;
            // The placing rules estimate widths; the measured text stays inside the surface.
            x = std::max(0.0, std::min(x, width() - w));
            // The label's y is its middle, but drawText wants the baseline. With an ascent of 10
            // and a descent of 3 the baseline goes 3.5 lower, and the text reaches 6.5 to either
            // side of the middle.
            p.drawText(QPointF(x, label.at.y + (m.ascent() - m.descent()) / 2), text);
        }
    }

private:
    // Not owned: points into the chart's own main or bailout result, and is null while nothing can
    // be drawn.
    const ostrakel::PlanResult* result_ = nullptr;
    const ostrakel::PlanInput* input_ = nullptr;
};

// The final rebuild() uses every child widget, so all of them have to be created before it.
ProvProfileChart::ProvProfileChart(std::optional<ostrakel::PlanInput> input,
                                   ostrakel::PlanResult main,
                                   std::optional<ostrakel::PlanResult> bailout, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), main_(std::move(main)),
      bailout_(std::move(bailout)) {
    setObjectName("plan.profile");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    toggle_ = new QWidget(this);
    toggle_->setObjectName("plan.profToggle");
    toggle_->setAccessibleName(navText("profToggle"));
    auto* row = new QHBoxLayout(toggle_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    mainButton_ = new QPushButton(navText("profMain"), toggle_);
    mainButton_->setObjectName("plan.profToggle.main");
    bailoutButton_ = new QPushButton(navText("profBailout"), toggle_);
    bailoutButton_->setObjectName("plan.profToggle.bailout");
    // The group is exclusive by default, so checking one button unchecks the other.
    auto* group = new QButtonGroup(toggle_);
    for (auto* b : {mainButton_, bailoutButton_}) {
        b->setCheckable(true);
        group->addButton(b);
        row->addWidget(b);
    }
    row->addStretch(1);
    // Uses clicked, which setChecked() does not emit, so the rebuild that updates the buttons
    // cannot call back into itself.
    connect(mainButton_, &QPushButton::clicked, this, [this] { setShowBailout(false); });
    connect(bailoutButton_, &QPushButton::clicked, this, [this] { setShowBailout(true); });
    column->addWidget(toggle_);
    error_ = new QLabel(this);
    error_->setObjectName("plan.profError");
    error_->setWordWrap(true);
    GuidedUi::small(error_);
    GuidedUi::tone(error_, GuidedUi::Tone::red);
    column->addWidget(error_);
    canvas_ = new ProvProfileCanvas(this);
    column->addWidget(canvas_);
    legend_ = new QWidget(this);
    legend_->setObjectName("plan.profileLegend");
    new FlowLayout(6, 6, legend_);
    column->addWidget(legend_);
    rebuild();
}

// The canvas still points at the old values until rebuild() hands it new pointers, so the rebuild
// must follow the assignments directly.
void ProvProfileChart::setResults(std::optional<ostrakel::PlanInput> input,
                                  ostrakel::PlanResult main,
                                  std::optional<ostrakel::PlanResult> bailout) {
    input_ = std::move(input);
    main_ = std::move(main);
    bailout_ = std::move(bailout);
    rebuild();
}

// The choice is stored even when there is no bailout, and takes effect once results with one
// arrive.
void ProvProfileChart::setShowBailout(bool on) {
    showBailout_ = on;
    rebuild();
}

// The reference leads into this object's members, so it should not be held across setResults().
const ostrakel::PlanResult& ProvProfileChart::shown() const {
    return showBailout_ && bailout_ ? *bailout_ : main_;
}

void ProvProfileChart::rebuild() {
    toggle_->setVisible(bailout_.has_value());
    // Qt ignores unchecking the checked button of an exclusive group, so on a switch to the
    // bailout it is the next line that clears this one.
    mainButton_->setChecked(!(showBailout_ && bailout_));
    bailoutButton_->setChecked(showBailout_ && bailout_);
    const auto& result = shown();
    const bool failed = result.error.has_value();
    error_->setVisible(failed);
    if (failed) {
        error_->setText(QStringLiteral("\u26A0 ") + q(*result.error));
    }
    // A line needs two points; with fewer, or with an error, the canvas is hidden and given null.
    const bool drawn = !failed && result.profile().size() >= 2;
    canvas_->setVisible(drawn);
    canvas_->setResult(drawn ? &result : nullptr, input_ ? &*input_ : nullptr);
    auto* flow = legend_->layout();
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    while (auto* item = flow->takeAt(0)) {
        GuidedUi::retire(item->widget());
        delete item;
    }
    // The scene builds its order with the same call, so index i here is the slot the chart colours
    // by.
    const auto order = ostrakel::ProfileChartGeometry::gasOrder(result.steps);
    // A single gas needs no key, so a legend starts at two.
    const auto hasLegend = [](const ostrakel::PlanResult& each) {
        return !each.error && each.profile().size() >= 2 &&
               ostrakel::ProfileChartGeometry::gasOrder(each.steps).size() >= 2;
    };
    // Switching between the main plan and the bailout moves nothing below the chart: where
    // either one has a legend, its line stays while the other is shown.
    const bool reserve = hasLegend(main_) || (bailout_ && hasLegend(*bailout_));
    legend_->setVisible(reserve);
    if (reserve) {
        // Measures one line of small text, so the reserved row is as high as a filled one, and at
        // least as high as the 10-unit swatch. A main plan on one gas keeps this empty row if its
        // bailout uses two.
        QLabel sample(QStringLiteral("Ag"));
        GuidedUi::small(&sample);
        legend_->setMinimumHeight(std::max(10, sample.sizeHint().height()));
    } else {
        legend_->setMinimumHeight(0);
    }
    if (!drawn || order.size() < 2) {
        return;
    }
    const bool dark = darkScheme(palette());
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* entry = new QWidget(legend_);
        entry->setObjectName("plan.profileLegendEntry");
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* swatch = new QLabel(entry);
        swatch->setFixedSize(10, 10);
        swatch->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;")
                                  .arg(slotColour(std::int64_t(i), dark).name()));
        line->addWidget(swatch);
        auto* name = new QLabel(q(Geo::legendGasName(result, order[i])), entry);
        GuidedUi::small(name);
        line->addWidget(name);
        flow->addWidget(entry);
    }
}

} // namespace trevanor
