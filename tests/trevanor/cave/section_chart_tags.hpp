// The mark tags of a drawn section chart, as the chart's tests read them.
#pragma once

#include "trevanor/cave/vizu_section_chart.hpp"

#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QList>
#include <QRectF>
#include <QtTest>

#include <algorithm>

namespace trevanor::tests {

/// Each tag's box in the chart's coordinates, as laid out last.
inline QList<QRectF> tagBoxes(VizuSectionChart& chart) {
    QList<QRectF> boxes;
    for (auto* item : chart.view()->chart()->childItems()) {
        if (auto* tag = dynamic_cast<QGraphicsSimpleTextItem*>(item); tag && tag->zValue() == 10) {
            boxes << tag->mapRectToParent(tag->boundingRect());
        }
    }
    return boxes;
}

/// Every mark's tag of the chart, once laid out, lies inside the plot: outside it stand the
/// axes' figures and the chart's edge.
inline void expectTagsInsidePlot(VizuSectionChart& chart) {
    const auto inside = [&] {
        const QRectF area = chart.view()->chart()->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
        const QList<QRectF> boxes = tagBoxes(chart);
        return !boxes.isEmpty() && std::all_of(boxes.begin(), boxes.end(), [&](const QRectF& box) {
            return area.contains(box);
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(inside(), 5000);
}

} // namespace trevanor::tests
