// A row that keeps the height of the tallest reason it may show, so that a reason coming,
// going or wrapping moves nothing below it.
#include "trevanor/cave/photo/photo_reserved_row.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace trevanor {

PhotoReservedRow::PhotoReservedRow(QWidget* parent)
    : QWidget(parent), content_(new QWidget(this)), row_(new QHBoxLayout(content_)) {
    row_->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PhotoReservedRow::reserve(QLabel* label, QWidget* beside, std::function<QStringList()> texts) {
    label_ = label;
    beside_ = beside;
    texts_ = std::move(texts);
    updateGeometry();
}

int PhotoReservedRow::contentHeight(int width) const {
    const int hfw = row_->hasHeightForWidth() ? row_->totalHeightForWidth(width) : -1;
    return std::max(hfw, content_->sizeHint().height());
}

int PhotoReservedRow::heightForWidth(int width) const {
    int height = contentHeight(width);
    if (label_ == nullptr || !texts_) {
        return height;
    }
    const int spacing = std::max(0, row_->spacing());
    // A spacing less than the label is given, so that the reserve never falls short of it.
    int room = width - 2 * spacing;
    if (beside_ != nullptr) {
        room -= beside_->sizeHint().width() + spacing;
    }
    if (room <= 0) {
        return height;
    }
    const QFontMetrics metrics = label_->fontMetrics();
    const QMargins edges = label_->contentsMargins();
    const int extra = 2 * label_->margin() + edges.top() + edges.bottom();
    for (const QString& text : texts_()) {
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 1 << 20),
                                                   Qt::TextWordWrap | Qt::AlignLeft, text);
        height = std::max(height, wrapped.height() + extra);
    }
    return height;
}

QSize PhotoReservedRow::sizeHint() const {
    const QSize hint = content_->sizeHint();
    return {hint.width(), heightForWidth(hint.width())};
}

QSize PhotoReservedRow::minimumSizeHint() const {
    return content_->minimumSizeHint();
}

void PhotoReservedRow::resizeEvent(QResizeEvent* event) {
    content_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace trevanor
