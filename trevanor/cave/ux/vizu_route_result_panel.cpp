// One route plan result: summary, verdict, notices, questions with their answers, cylinders,
// gas rows, the procedure and the button that opens the plan.
#include "trevanor/cave/ux/vizu_route_result_panel.hpp"

#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::VizuRouteText::text;
namespace RP = ostrakel::VizuRoutePlans;

// These labels accept the mouse so their text can be selected. A label placed on a button
// therefore has to give the mouse up again, as the step list does. An empty name leaves the object
// name unset.
QLabel* line(const QString& words, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

// Changes one role in a copy of the label's palette, so its other colours stay as they were.
void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

void bold(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
}

// Start, turn and exit as every other cave output names them: the turn taken up, so the gauge
// reaches it no later than planned, and what is left at the exit never more than the cylinder
// holds.
std::string gasLine(const RP::GasRow& g) {
    // The unit carries its own leading space and is appended as it stands after each of the three
    // pressures.
    std::string unit(" ");
    unit += ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
    std::string line = g.name;
    line += ": ";
    line += ostrakel::Units::number(g.startBar, ostrakel::UnitQuantity::pressure);
    line += unit;
    line += " \u2192 ";
    line += ostrakel::VizuFormat::turnPressure(g.turnBar, g.startBar);
    line += unit;
    line += " \u2192 ";
    line += ostrakel::VizuFormat::pressureLeft(g.exitBar, g.startBar);
    line += unit;
    return line;
}

bool has(const std::vector<std::string>& options, std::string_view key) {
    return std::find(options.begin(), options.end(), key) != options.end();
}

} // namespace

// Decides whether the plan may be opened. Each check can only refuse, and the order matters: the
// later ones dereference values that the earlier ones have proved present.
bool VizuRouteResultPanel::ready(const RP::Result& r, const RP::Options& options) {
    if (r.error || r.calcError || !r.route) {
        return false;
    }
    // An unanswered question refuses the plan whether or not it is blocking. An empty list passes.
    if (std::any_of(r.questions.begin(), r.questions.end(),
                    [](const RP::Question& q) { return !q.answered; })) {
        return false;
    }
    if (!r.input.vizu) {
        return false;
    }
    // Stations without a known depth are acceptable only once the plan is marked as using assumed
    // depths. The check above makes the dereference valid.
    if (!ostrakel::VizuDepths::unknownIds(*r.input.vizu).empty() &&
        !ostrakel::VizuDepths::assumed(*r.input.vizu)) {
        return false;
    }
    // Empty gas is tested on its own because any_of is false for an empty list. The finite test is
    // needed as well as the sign test, since NaN < 0 is false and would slip through.
    if (r.gas.empty() || std::any_of(r.gas.begin(), r.gas.end(), [](const RP::GasRow& g) {
            return !std::isfinite(g.turnBar) || !std::isfinite(g.exitBar) || g.turnBar < 0 ||
                   g.exitBar < 0;
        })) {
        return false;
    }
    // The turn has to lie at or beyond the last x of the route, with a small allowance for
    // rounding. With a last x of 120, a turn at 119.9999995 passes and one at 119.99 is refused.
    // The empty test must come first because back() needs an element.
    if (r.route->x.empty() || !r.turnM || *r.turnM < r.route->x.back() - 0.000001) {
        return false;
    }
    // Without proposed stages the cylinder result has no say, so a missing one does not hold the
    // plan back.
    if (!options.proposeStages) {
        return true;
    }
    return r.cylinders && r.cylinders->reachesTarget;
}

// Builds all the widgets once, from top to bottom, leaving out the parts the result lacks. The
// click handlers run long after this returns, so they capture copies of ids, keys and points,
// never references into r.
VizuRouteResultPanel::VizuRouteResultPanel(const RP::Result& r, const RP::Options& options,
                                           std::optional<std::int64_t> selectedStep,
                                           Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("route.result");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    if (r.built) {
        auto* built = line(q(*r.built), this, "route.built");
        bold(built);
        column->addWidget(built);
    }
    if (r.verdict) {
        auto* box = new QWidget(this);
        box->setObjectName("route.verdict");
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto* head = line(VizuLight::symbol(r.verdict->level) + " " +
                              q(ostrakel::VizuVerdict::word(r.verdict->level)),
                          box, "route.verdict.level");
        bold(head);
        colour(head, VizuLight::color(r.verdict->level, palette()));
        v->addWidget(head);
        v->addWidget(line(q(ostrakel::PlatformWording::display(
                              r.verdict->headline, ostrakel::VizuRouteKinds::table().text)),
                          box, "route.verdict.headline"));
        column->addWidget(box);
    }
    const std::string noLine = text("Q_NO_LINE");
    // The notice has two sources, the flag in the planned input and the "noline" question, and
    // either is enough. The question counts even when answered, so accepting it does not hide the
    // notice.
    const bool navNoLine = r.input.vizu && r.input.vizu->nav && r.input.vizu->nav->noGuideline;
    const bool askedNoLine = std::any_of(r.questions.begin(), r.questions.end(),
                                         [](const RP::Question& x) { return x.id == "noline"; });
    if (navNoLine || askedNoLine) {
        auto* notice = line(QStringLiteral("\u26A0 ") + q(noLine), this, "route.noLine");
        colour(notice, VizuColours::orange.in(palette()));
        column->addWidget(notice);
    }
    // Only one error is shown, and r.error takes precedence over r.calcError.
    if (const auto& error = r.error ? r.error : r.calcError) {
        auto* e = line(q(*error), this, "route.error");
        colour(e, VizuColours::red.in(palette()));
        column->addWidget(e);
    }
    for (std::size_t i = 0; i < r.warnings.size(); ++i) {
        // This text has its own notice above and would otherwise appear twice. The index still
        // counts it: if it is warning 0, the first label made here is route.warning.1.
        if (r.warnings[i] == noLine) {
            continue;
        }
        auto* w = line(q(r.warnings[i]), this, QStringLiteral("route.warning.%1").arg(i));
        colour(w, VizuColours::orange.in(palette()));
        column->addWidget(w);
    }
    // A question takes one of three forms: a tick when answered, buttons when open and not
    // blocking, or the words alone when open and blocking.
    for (const auto& question : r.questions) {
        const QString stem = QStringLiteral("route.q.") + q(question.id);
        auto* box = new QWidget(this);
        box->setObjectName(stem);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        v->addWidget(line(QString::number(question.n) + ". " + q(question.text), box));
        if (question.answered) {
            auto* done = line(QStringLiteral("\u2713"), box, stem + ".answered");
            colour(done, VizuLight::color(ostrakel::VizuVerdict::Level::green, palette()));
            v->addWidget(done);
        } else if (!question.blocking) {
            auto* row = new QWidget(box);
            auto* flow = new FlowLayout(8, 4, row);
            flow->setContentsMargins(0, 0, 0, 0);
            // Captures by reference, which is sound because it is called only within this pass of
            // the loop.
            const auto button = [&](const char* key, const char* name) {
                auto* b = new QPushButton(q(text(key)), row);
                b->setObjectName(stem + "." + name);
                flow->addWidget(b);
                return b;
            };
            // Moving the target needs both coordinates, so the option alone does not produce a
            // button.
            if (has(question.options, "OPT_MOVE_TARGET") && question.x && question.y) {
                const VizuRouteXY to{*question.x, *question.y};
                connect(button("OPT_MOVE_TARGET", "move"), &QPushButton::clicked, this,
                        [this, to] { actions_.moveTarget(to); });
            }
            // Keep and accept lead to the same action and the same object name, so at most one
            // button is made. OPT_KEEP wins if both are offered.
            const char* acceptKey = has(question.options, "OPT_KEEP")     ? "OPT_KEEP"
                                    : has(question.options, "OPT_ACCEPT") ? "OPT_ACCEPT"
                                                                          : nullptr;
            if (acceptKey) {
                const std::string id = question.id;
                connect(button(acceptKey, "accept"), &QPushButton::clicked, this,
                        [this, id] { actions_.accept(id); });
            }
            // The link key is the id without its four-character prefix: "leg:a-b" passes "a-b" to
            // removeLink.
            if (question.id.starts_with("leg:") && has(question.options, "OPT_REMOVE")) {
                const std::string key = question.id.substr(4);
                connect(button("OPT_REMOVE", "remove"), &QPushButton::clicked, this,
                        [this, key] { actions_.removeLink(key); });
            }
            v->addWidget(row);
        }
        column->addWidget(box);
    }
    // Without a cylinder result these three lines are left out, and ready() refuses if stages were
    // to be proposed.
    if (r.cylinders) {
        column->addWidget(line(q(r.cylinders->primaryText), this, "route.cyl.primary"));
        column->addWidget(line(q(r.cylinders->rule), this, "route.cyl.rule"));
        column->addWidget(line(q(r.cylinders->text), this, "route.cyl.text"));
    }
    for (std::size_t i = 0; i < r.gas.size(); ++i) {
        column->addWidget(line(q(gasLine(r.gas[i])), this, QStringLiteral("route.gas.%1").arg(i)));
    }
    // Made without a parent and handed to disclosureGroup once it is filled.
    auto* steps = new QWidget;
    auto* list = new QVBoxLayout(steps);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    for (const auto& step : r.steps) {
        auto* b = new QPushButton(steps);
        b->setObjectName(QStringLiteral("route.step.%1").arg(step.order));
        b->setFlat(true);
        b->setCheckable(true);
        // Matched by the step's own order number, not its position in the list.
        b->setChecked(selectedStep && *selectedStep == step.order);
        auto* inner = new QVBoxLayout(b);
        inner->setContentsMargins(4, 2, 4, 2);
        inner->setSpacing(0);
        auto* title = line(QString::number(step.order) + ". " + q(step.title), b);
        // The label would otherwise take the press for text selection, and clicking on the words
        // would not reach the button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* words = line(q(step.text), b);
        words->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont small = words->font();
        // Scaled from the label's current size, so 10 pt becomes 8.5 pt.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        words->setFont(small);
        inner->addWidget(title);
        inner->addWidget(words);
        // A push button works out its size from its own text and icon, both empty here, and not
        // from a layout inside it. Without this minimum the two labels would be cut off.
        b->setMinimumHeight(inner->sizeHint().height());
        const std::int64_t order = step.order;
        connect(b, &QPushButton::clicked, this, [this, order] { actions_.selectStep(order); });
        list->addWidget(b);
    }
    // A selected step opens the group from the start, so its checked button is not hidden.
    stepsOpen_ = selectedStep.has_value();
    column->addWidget(disclosureGroup(q(text("UI_STEPS")), "route.steps", stepsOpen_, steps, this));

    auto* open = new QPushButton(q(text("UI_OPEN_PLAN")), this);
    open->setObjectName("route.open");
    open->setDefault(true);
    // Evaluated once, for the result and options given here.
    open->setEnabled(ready(r, options));
    connect(open, &QPushButton::clicked, this, [this] { actions_.open(); });
    // The stretch takes up the spare width, so the button keeps its natural size.
    auto* row = new QHBoxLayout;
    row->addWidget(open);
    row->addStretch(1);
    column->addLayout(row);
}

} // namespace trevanor
