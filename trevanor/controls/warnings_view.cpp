// A plan result's warnings, one severity line each, the scenario comparison note left out.
#include "trevanor/controls/warnings_view.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/docs/scenario_comparison.hpp"

#include <QVBoxLayout>

namespace trevanor {

WarningsView::WarningsView(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    setVisible(false);
}

void WarningsView::setWarnings(const std::vector<ostrakel::PlanWarning>& warnings) {
    Rebuild::clear(column_);
    // One limit, one line: the rows' repeat of a bottom limit gives way, as on the slate.
    for (const ostrakel::PlanWarning& warning : ostrakel::ShownWarnings::once(warnings)) {
        if (ostrakel::MacIssues::isScenarioComparison(warning.text)) {
            continue;
        }
        column_->addWidget(
            new SeverityLine(QString::fromStdString(warning.text), warning.severity, false, this));
    }
    setVisible(!warnings.empty());
}

int WarningsView::lineCount() const {
    return column_->count();
}

} // namespace trevanor
