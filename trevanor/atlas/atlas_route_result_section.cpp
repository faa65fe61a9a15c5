// The result section of a plan built from an atlas route.
#include "trevanor/atlas/atlas_route_result_section.hpp"

#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/atlas/vizu_schematic_view.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::WarningSeverity;

namespace {

const QString bullet = QStringLiteral("\u2022 ");

// The weight is changed on a copy of the caption's font, so the other caption settings of that
// font are kept.
QLabel* smallHeading(const QString& words, QWidget* parent) {
    auto* l = ResultWidgets::caption(words, parent);
    QFont font = l->font();
    font.setWeight(QFont::DemiBold);
    l->setFont(font);
    return l;
}

QLabel* listLine(const QString& words, QWidget* parent) {
    auto* l = label(words, parent, true);
    TextStyles::caption(l);
    return l;
}

SeverityLine* resultLine(const std::string& words, WarningSeverity severity, const char* name,
                         QWidget* parent) {
    auto* l = new SeverityLine(qs(words), severity, false, parent);
    // A null name leaves the line without an object name.
    if (name) {
        l->setObjectName(name);
    }
    return l;
}

} // namespace

// Hidden until setInputs() gets a display for the plan's route.
AtlasRouteResultSection::AtlasRouteResultSection(QWidget* parent)
    : QGroupBox(parent), outer_(new QVBoxLayout(this)) {
    setObjectName("atlas-route-result");
    hide();
}

// Opens or closes the assumptions, called by the toggle button and by setInputs(). more_ outlasts
// the widgets, so the choice survives a redraw; while no widgets exist it is only remembered.
// setChecked() emits toggled only on a change, so the call that comes back through the signal
// finds the button already set and the loop ends there.
void AtlasRouteResultSection::setMore(bool more) {
    more_ = more;
    if (assumptions_) {
        assumptions_->setVisible(more);
    }
    if (toggle_) {
        toggle_->setChecked(more);
        toggle_->setArrowType(more ? Qt::DownArrow : Qt::RightArrow);
    }
}

// Redraws the whole section for a plan and its calculation, which may be absent. A display without
// an error gives times, limits and gas; one with an error gives the refusal and its problems
// instead. The total, the assumptions and the closing note appear in both cases.
void AtlasRouteResultSection::setInputs(const ostrakel::PlanInput& input,
                                        const std::optional<ostrakel::Vizu::VizuResult>& result) {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    // Both pointers belong to the previous content. They are cleared before the early return
    // below, so that a setMore() call on a hidden section doesn't reach for widgets of an earlier
    // drawing.
    assumptions_ = nullptr;
    toggle_ = nullptr;
    // The optional becomes a plain pointer, null when there is no calculation yet.
    const auto display = ostrakel::VizuAtlasRoutes::display(input, result ? &*result : nullptr);
    if (!display) {
        hide();
        return;
    }
    show();
    const auto& d = *display;
    setTitle(qs(d.head));
    QWidget* parent = content_;
    if (d.demo) {
        column->addWidget(
            resultLine(*d.demo, WarningSeverity::danger, "atlas-route-result-demo", parent));
    }
    // The plan, its route and the route's schematic can each be absent, so they are tested in turn
    // before the id is read; without them only the drawing is left out.
    if (input.vizu && input.vizu->atlasRoute && input.vizu->atlasRoute->schematic) {
        const auto& route = *input.vizu->atlasRoute;
        if (const auto schematic = VizuSchematicStore::byId(route.schematic->id)) {
            // The summary carries the calculation, so the drawing marks what it found.
            const auto summary =
                ostrakel::VizuAtlasRoutes::summary(input, result ? &*result : nullptr);
            column->addWidget(new VizuSchematicView(
                ostrakel::VizuSchematics::view(*schematic, route.schematic->routeId, &route,
                                               summary ? &*summary : nullptr, &input),
                false, parent));
        }
    }
    column->addWidget(label(qs(d.total), parent, true));
    if (d.cut) {
        column->addWidget(
            resultLine(*d.cut, WarningSeverity::warning, "atlas-route-result-cut", parent));
    }
    if (d.error) {
        column->addWidget(
            resultLine(*d.error, WarningSeverity::danger, "atlas-route-refused", parent));
        // The reasons for the refusal, one bulleted line each; with an empty list the error line
        // stands alone.
        for (const auto& problem : d.problems) {
            auto* l = label(bullet + qs(problem), parent);
            TextStyles::caption(l);
            column->addWidget(l);
        }
    } else {
        // The three headings of this branch are added whether or not there is text for them, while
        // times, limiting text and verdict each appear only when the display has them.
        column->addWidget(smallHeading(routeText("TIME_HEAD"), parent));
        if (d.times) {
            auto* times = label(qs(*d.times), parent, true);
            times->setObjectName("atlas-route-times");
            column->addWidget(times);
        }
        column->addWidget(smallHeading(routeText("TURNAROUND"), parent));
        if (d.limiting) {
            auto* limiting = label(qs(*d.limiting), parent, true);
            limiting->setObjectName("atlas-route-limiting");
            QFont font = limiting->font();
            font.setBold(true);
            limiting->setFont(font);
            column->addWidget(limiting);
        }
        if (d.verdict) {
            // The same line serves both outcomes: plain information when the target can be
            // reached, a danger line when it can't.
            column->addWidget(resultLine(
                *d.verdict, d.targetReachable ? WarningSeverity::info : WarningSeverity::danger,
                "atlas-route-verdict", parent));
        }
        // The limiting text already carries the first limit.
        for (std::size_t i = 1; i < d.limits.size(); ++i) {
            column->addWidget(listLine(qs(d.limits[i]), parent));
        }
        column->addWidget(smallHeading(routeText("GAS_HEAD"), parent));
        // Starts at the second entry, as the limits do: three gas entries give two lines, and one
        // or none leaves just the heading. Counting up from 1 also keeps an empty list out of the
        // loop.
        for (std::size_t i = 1; i < d.gas.size(); ++i) {
            column->addWidget(listLine(qs(d.gas[i]), parent));
        }
    }

    // The member lets setMore() reach the button after this call; the local name is for the set-up
    // here.
    auto* toggle = toggle_ = new QToolButton(parent);
    toggle->setObjectName("atlas-route-assumptions.toggle");
    toggle->setText(routeText("ASSUMPTIONS"));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    assumptions_ = new QWidget(parent);
    assumptions_->setObjectName("atlas-route-assumptions");
    auto* list = new QVBoxLayout(assumptions_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    for (const auto& assumption : d.assumptions) {
        list->addWidget(listLine(bullet + qs(assumption), assumptions_));
    }
    column->addWidget(assumptions_);
    connect(toggle, &QToolButton::toggled, this, [this](bool open) { setMore(open); });
    // Brings the new widgets to the remembered state, so it has to follow the creation of both.
    // With more_ true, the fresh, unchecked button emits toggled and setMore(true) runs once more
    // inside this call, with the same outcome; with more_ false, this is what hides the list.
    setMore(more_);

    // Placed after the branches, so the note closes a refused plan as well as a calculated one.
    auto* note = label(qs(d.notNavigation), parent, true);
    note->setObjectName("atlas-route-not-navigation");
    TextStyles::caption(note);
    colour(note, secondary(parent));
    column->addWidget(note);
}

} // namespace trevanor
