// The place under a retrace button where the run's progress and its outcome show.
#include "trevanor/cave/photo/photo_retrace_room.hpp"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace trevanor {

PhotoRetraceRoom::PhotoRetraceRoom(std::vector<QWidget*> parts, QLabel* note,
                                   std::function<QStringList()> notes, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), note_(note), notes_(std::move(notes)),
      measure_(new QLabel(this)) {
    measure_->hide();
    measure_->setWordWrap(true);
    for (QWidget* part : parts_) {
        // A new parent hides a widget: each part keeps the state it set itself.
        const bool shown = !part->isHidden();
        part->setParent(this);
        part->setVisible(shown);
    }
    if (note_ != nullptr) {
        note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int PhotoRetraceRoom::heightForWidth(int width) const {
    int height = 0;
    for (const QWidget* part : parts_) {
        if (part != note_) {
            height = std::max(height, part->sizeHint().height());
        }
    }
    if (note_ != nullptr && notes_) {
        measure_->setFont(note_->font());
        measure_->setContentsMargins(note_->contentsMargins());
        measure_->setMargin(note_->margin());
        for (const QString& text : notes_()) {
            measure_->setText(text);
            height = std::max(height, measure_->heightForWidth(width));
        }
    }
    return height;
}

QSize PhotoRetraceRoom::sizeHint() const {
    const int width = std::max(QWidget::sizeHint().width(), 200);
    return {width, heightForWidth(width)};
}

QSize PhotoRetraceRoom::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void PhotoRetraceRoom::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* part : parts_) {
        // The note reads from the top of the whole room; the rest take their own height.
        part->setGeometry(part == note_ ? rect() : QRect(0, 0, width(), part->sizeHint().height()));
    }
}

} // namespace trevanor
