// The button that counts a computed plan's issues and lists them by group in a popover.
#include "trevanor/planner/plan_issues_button.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::TextId;
using ostrakel::WarningSeverity;
using Rebuild::q;
namespace PlanIssues = ostrakel::PlanIssues;

namespace {

/// "Bailout: ", before a text of the bailout plan.
constexpr TextId bailoutPrefix{425};

// A value outside these cases falls through the switch and gives an invalid, default-made colour.
// The cases cover every symbol that `symbolFor` returns.
QColor symbolColour(Symbol symbol) {
    switch (symbol) {
    case Symbol::dangerOctagonFill:
        return QColor(0xd3, 0x2f, 0x2f);
    case Symbol::warningTriangleFill:
        return QColor(0xe6, 0x7e, 0x00);
    case Symbol::checkmark:
        return QColor(0x2e, 0x7d, 0x32);
    case Symbol::infoCircle:
    case Symbol::infoCircleFill:
    case Symbol::minusCircle:
        return QColor(0x42, 0x7a, 0xc8);
    }
    return {};
}

} // namespace

// The issues are worked out once, here, and the label, icon and popover all read the stored list.
// The plan and its results are not kept, so a plan computed anew needs a new button. `analyze`
// gets a null pointer when there is no bailout plan; otherwise the pointer refers to the
// constructor's own parameter and is good only for that call.
PlanIssuesButton::PlanIssuesButton(ostrakel::PlanInput input, ostrakel::PlanResult result,
                                   std::optional<ostrakel::PlanResult> bailout,
                                   std::vector<std::string> cert, std::optional<std::string> note,
                                   QWidget* parent)
    : QToolButton(parent),
      issues_(PlanIssues::analyze(input, result, bailout ? &*bailout : nullptr, cert, {})),
      note_(std::move(note)) {
    setObjectName("plan.issues");
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(issues_.empty()
                ? q(ostrakel::I18n::text(TextId{1272}))
                : q(ostrakel::I18n::text(TextId{1271}, static_cast<std::int64_t>(issues_.size()))));
    const Symbol symbol = symbolFor(issues_);
    setIcon(symbolIcon(symbol, symbolColour(symbol)));
    // A note alone keeps the button usable, since the popover then shows just the note. With
    // neither issues nor a note there is nothing to open.
    setEnabled(!issues_.empty() || note_.has_value());
    connect(this, &QToolButton::clicked, this, &PlanIssuesButton::openPopover);
}

// The tests run from worst to mildest, so one danger among five warnings gives the danger octagon.
// A list with neither danger nor warning gives the info circle.
Symbol PlanIssuesButton::symbolFor(const std::vector<PlanIssues::Issue>& issues) {
    auto any = [&](WarningSeverity severity) {
        return std::any_of(issues.begin(), issues.end(),
                           [&](const auto& issue) { return issue.severity == severity; });
    };
    if (any(WarningSeverity::danger)) {
        return Symbol::dangerOctagonFill;
    }
    if (any(WarningSeverity::warning)) {
        return Symbol::warningTriangleFill;
    }
    return issues.empty() ? Symbol::checkmark : Symbol::infoCircle;
}

void PlanIssuesButton::openPopover() {
    // At most one popover stays open; an earlier one is closed before its successor is built.
    if (popover_) {
        popover_->close();
    }
    auto* frame = new QFrame(this, Qt::Popup);
    // Closing deletes the frame with all it holds. `popover_` is a `QPointer` and turns null by
    // itself then, so `popover()` does not return a dead widget.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName("plan.issues.popover");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedSize(520, 420);
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(frame);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setSpacing(10);
    // The outer loop sets the order of the groups, and the inner one keeps the issues' own order
    // within a group. Issues of groups A, B, A are listed as A, A, B when A comes first in
    // `allCategories`.
    for (const PlanIssues::Category category : PlanIssues::allCategories) {
        bool titled = false;
        for (const auto& issue : issues_) {
            if (issue.category != category) {
                continue;
            }
            // The title waits for the group's first issue, so a group without issues leaves no
            // heading.
            if (!titled) {
                auto* title = new QLabel(q(PlanIssues::title(category)), list);
                title->setObjectName(
                    QStringLiteral("plan.issues.title.%1").arg(PlanIssues::rawValue(category)));
                TextStyles::headline(title);
                column->addWidget(title);
                titled = true;
            }
            // The comparison test reads the text as the planner wrote it, without the prefix.
            // The bailout's own issues are marked in the diver's language.
            const QString shown = issue.bailout
                                      ? q(ostrakel::I18n::text(bailoutPrefix)) + q(issue.text)
                                      : q(issue.text);
            // A comparison of scenarios that is mere information appears as a plain label; the
            // same text at a higher severity still gets a severity line.
            if (issue.severity == WarningSeverity::info &&
                PlanIssues::isScenarioComparison(issue.text)) {
                auto* line = new QLabel(shown, list);
                line->setWordWrap(true);
                column->addWidget(line);
            } else {
                column->addWidget(new SeverityLine(shown, issue.severity, false, list));
            }
        }
    }
    if (note_) {
        auto* note = new QLabel(q(*note_), list);
        note->setObjectName("plan.issues.note");
        TextStyles::note(note);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    // The stretch takes up the spare height, so a short list stays at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll);
    // The popup is a window of its own and is placed in screen coordinates: its top left corner
    // meets the button's bottom left one.
    frame->move(mapToGlobal(QPoint(0, height())));
    frame->show();
    popover_ = frame;
}

} // namespace trevanor
