// The sixteen compartments' loading over the dive as a heat map, with the leader at the end.
#include "trevanor/planner/tissue_heat_map.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using ostrakel::TextId;
using Rebuild::q;

namespace {

constexpr std::int64_t maxColumns = 240;

class Canvas : public QWidget {
public:
    Canvas(const std::vector<ostrakel::TissueChart::Column>& grid, QWidget* parent)
        : QWidget(parent), grid_(grid) {
        setObjectName("tissueHeatMap.map");
        setFixedHeight(200);
        setMinimumWidth(120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (grid_.empty()) {
            return;
        }
        QPainter painter(this);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(clip);
        const double w = double(width()) / double(grid_.size());
        const double h = height() * 0.0625;
        for (std::size_t i = 0; i < grid_.size(); ++i) {
            const auto& values = grid_[i].values;
            for (std::size_t j = 0; j < values.size(); ++j) {
                // The half point of overlap hides the seams between cells.
                painter.fillRect(QRectF(double(i) * w, double(j) * h, w + 0.5, h + 0.5),
                                 TissueHeatMap::colour(values[j]));
            }
        }
    }

private:
    const std::vector<ostrakel::TissueChart::Column>& grid_;
};

} // namespace

TissueHeatMap::TissueHeatMap(const ostrakel::PlanResult& result,
                             const ostrakel::DiveEnvironment& env, QWidget* parent)
    : QWidget(parent), grid_(ostrakel::TissueChart::grid(result, env, maxColumns)) {
    setObjectName("tissueHeatMap");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QLabel(q(ostrakel::I18n::text(TextId{1273})), this);
    TextStyles::headline(heading);
    column->addWidget(heading);
    column->addWidget(new Canvas(grid_, this));
    if (const auto lead = leader(grid_)) {
        auto* line = new QLabel(q(ostrakel::I18n::text(TextId{1275}, std::int64_t{lead->first},
                                                       loadText(lead->second).toStdString())),
                                this);
        line->setObjectName("tissueHeatMap.leader");
        QFont bold = line->font();
        bold.setBold(true);
        line->setFont(bold);
        column->addWidget(line);
    }
    auto* caption = new QLabel(q(ostrakel::I18n::text(TextId{1274})), this);
    TextStyles::note(caption);
    caption->setWordWrap(true);
    column->addWidget(caption);
}

QColor TissueHeatMap::colour(double v) {
    if (std::isnan(v) || v >= 2) {
        return QColor::fromRgbF(1.0F, 0.05F, 0.15F);
    }
    if (v <= 1) {
        const double t = std::clamp(v, 0.0, 1.0);
        return QColor::fromRgbF(float(0.85 - 0.75 * t), float(0.92 - 0.6 * t),
                                float(1.0 - 0.3 * t));
    }
    const double e = v - 1;
    if (v < 1.5) {
        return QColor::fromRgbF(float(0.2 + 1.6 * e), 0.75F, 0.2F);
    }
    return QColor::fromRgbF(1.0F, float(std::max(0.0, 0.75 - 1.4 * (e - 0.5))), 0.15F);
}

QString TissueHeatMap::loadText(double value) {
    const bool over = value > 1;
    const auto whole = ostrakel::roundedInt64((over ? value - 1 : value) * 100);
    const QString number = whole ? QString::number(*whole) : QStringLiteral("—");
    return over ? QStringLiteral("GF ") + number + QStringLiteral("%")
                : number + QStringLiteral("%");
}

std::optional<std::pair<int, double>>
TissueHeatMap::leader(const std::vector<ostrakel::TissueChart::Column>& grid) {
    if (grid.empty() || grid.back().values.empty()) {
        return std::nullopt;
    }
    const auto& values = grid.back().values;
    std::size_t best = 0;
    for (std::size_t j = 1; j < values.size(); ++j) {
        if (values[j] > values[best]) {
            best = j;
        }
    }
    return std::pair{static_cast<int>(best) + 1, values[best]};
}

} // namespace trevanor
