// The legend lines under the board's maps.
#include "trevanor/cave/board/vizu_map_legend.hpp"

#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Looks its red up in the widget's palette on each paint, so a palette change shows at the next
// repaint with nothing stored to update.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An outline would reach past the ellipse's bounds, which already fill the widget, and be
        // clipped at the edges.
        painter.setPen(Qt::NoPen);
        painter.setBrush(VizuColours::red.in(palette()));
        painter.drawEllipse(rect());
    }
};

} // namespace

// Rows are built once, in the order given; an empty list leaves no rows. Parents own the widgets
// and layouts, so nothing is deleted here.
VizuMapLegend::VizuMapLegend(const std::vector<std::string>& lines, QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizu.map.legendList");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const auto& line : lines) {
        auto* row = new QWidget(this);
        row->setObjectName("vizu.map.legend");
        auto* across = new QHBoxLayout(row);
        across->setContentsMargins(0, 0, 0, 0);
        across->setSpacing(6);
        auto* dot = new Dot(row);
        // Centred on the row's full height, so beside a caption wrapped to two lines the dot sits
        // between them.
        across->addWidget(dot, 0, Qt::AlignVCenter);
        auto* text = ResultWidgets::caption(QString::fromStdString(line), row);
        text->setWordWrap(true);
        ResultWidgets::colour(text, ResultWidgets::secondary(row));
        across->addWidget(text, 1);
        row->setAccessibleName(text->text());
        column->addWidget(row);
    }
}

} // namespace trevanor
