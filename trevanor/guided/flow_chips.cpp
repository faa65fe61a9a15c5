// Cylinder labels as capsules coloured by role.
#include "trevanor/guided/flow_chips.hpp"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace trevanor {

namespace {
// Lays a set of labels out as rounded chips, either all in one row or all in one column. The
// constructor builds the labels, and later measurements come from their size hints. heightForWidth
// and place apply the same test, rowWidth() <= width, so the height given to a parent layout
// matches the arrangement made when resizeEvent calls place. Positions are set by hand, as the
// widget installs no layout of its own.
constexpr int chipSpacing = 4;
}

// A value outside these cases falls through to an invalid QColor.
QColor FlowChips::roleColour(ostrakel::GasRole role) {
    switch (role) {
    case ostrakel::GasRole::bottom:
        return QColor(0x0a, 0x84, 0xff);
    case ostrakel::GasRole::deco:
        return QColor(0x30, 0xb0, 0x50);
    case ostrakel::GasRole::diluent:
        return QColor(0xaf, 0x52, 0xde);
    case ostrakel::GasRole::bailout:
        return QColor(0xff, 0x95, 0x00);
    }
    return {};
}

FlowChips::FlowChips(std::vector<QString> items, std::vector<ostrakel::GasRole> roles,
                     QWidget* parent)
    : QWidget(parent) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* chip = new QLabel(items[i], this);
        chip->setObjectName("chip" + QString::number(i));
        QFont font = chip->font();
        font.setPointSizeF(font.pointSizeF() * 0.88);
        font.setWeight(QFont::Medium);
        chip->setFont(font);
        QString fill = QStringLiteral("transparent");
        // The two lists are paired by index and roles may be the shorter: with three items and two
        // roles the third chip stays transparent.
        if (i < roles.size()) {
            const QColor c = roleColour(roles[i]);
            // The bottom role, for example, becomes rgba(10, 132, 255, 0.18).
            fill =
                QStringLiteral("rgba(%1, %2, %3, 0.18)").arg(c.red()).arg(c.green()).arg(c.blue());
        }
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 9px; "
                                           "padding: 3px 7px; }")
                                .arg(fill));
        chip->setProperty("fill", fill);
        chips_.push_back(chip);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int FlowChips::rowWidth() const {
    int width = 0;
    for (auto* chip : chips_) {
        width += chip->sizeHint().width();
    }
    // Gaps lie only between chips, so widths 40, 50 and 60 give 150 + 2 * 4 = 158. The max keeps
    // an empty set at 0 instead of -4.
    return width + chipSpacing * std::max(0, static_cast<int>(chips_.size()) - 1);
}

QSize FlowChips::sizeHint() const {
    int height = 0;
    for (auto* chip : chips_) {
        height = std::max(height, chip->sizeHint().height());
    }
    return {rowWidth(), height};
}

QSize FlowChips::minimumSizeHint() const {
    int width = 0;
    for (auto* chip : chips_) {
        width = std::max(width, chip->sizeHint().width());
    }
    // At the widest chip's width two or more chips must stack, so this is normally the column's
    // height.
    return {width, heightForWidth(width)};
}

int FlowChips::heightForWidth(int width) const {
    if (chips_.empty()) {
        return 0;
    }
    if (rowWidth() <= width) {
        return sizeHint().height();
    }
    int height = 0;
    for (auto* chip : chips_) {
        height += chip->sizeHint().height() + chipSpacing;
    }
    // The loop adds a gap after the last chip too; it is taken off here. Two chips 24 high give 56
    // - 4 = 52.
    return height - chipSpacing;
}

void FlowChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(event->size().width());
}

void FlowChips::place(int width) {
    // One arrangement for the whole set, so a card never shows a ragged half-row.
    row_ = rowWidth() <= width;
    int x = 0;
    int y = 0;
    for (auto* chip : chips_) {
        const QSize size = chip->sizeHint();
        chip->setGeometry(x, y, size.width(), size.height());
        if (row_) {
            x += size.width() + chipSpacing;
        } else {
            y += size.height() + chipSpacing;
        }
    }
    updateGeometry();
}

} // namespace trevanor
