// The release banner of the cave planner.
#include "trevanor/cave/vizu_beta_banner.hpp"

#include "trevanor/controls/severity_line.hpp"

#include "ostrakel/model/vizu_release.hpp"

namespace trevanor {

QWidget* makeVizuBetaBanner(QWidget* parent) {
    if (const auto words = ostrakel::VizuRelease::banner()) {
        auto* line = new SeverityLine(QString::fromStdString(*words),
                                      ostrakel::WarningSeverity::info, true, parent);
        line->setObjectName("vizuBetaBanner");
        return line;
    }
    auto* none = new QWidget(parent);
    none->hide();
    return none;
}

} // namespace trevanor
