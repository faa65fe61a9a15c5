// Widgets shared by the record card and its details.
#include "trevanor/atlas/vizu_atlas_record_internal.hpp"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor::detail::record {

// Makes the small widgets a record card is put together from: framed sections with a column
// layout, flat link buttons and whole-row buttons. A caller makes a section, reaches its layout
// through `columnOf` and adds to it. A row button needs its layout and labels first and `fitRow`
// last, because the fit measures what is already there.
QFrame* recordSection(QWidget* parent, const QString& title) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    if (!title.isEmpty()) {
        auto* heading = wrapping(title, frame);
        semibold(heading);
        column->addWidget(heading);
    }
    return frame;
}

// The cast is unchecked, so the frame must carry a QVBoxLayout, as those from `recordSection` do.
QVBoxLayout* columnOf(QFrame* section) {
    return static_cast<QVBoxLayout*>(section->layout());
}

QPushButton* linkButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setForegroundRole(QPalette::Link);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; "
                                         "padding: 0; color: palette(link); }"));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

QPushButton* rowButton(QWidget* parent) {
    auto* row = new QPushButton(parent);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"
                                      "QPushButton:hover { background: palette(midlight); }"));
    return row;
}

void fitRow(QPushButton* row) {
    // Row lines stay on one line: a wrapping label's height guess, taken before the row knows
    // its width, would leave uneven gaps between the rows.
    for (auto* label : row->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setWordWrap(false);
    }
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height is taken once from the layout's hint: the row must have a layout by now, and
    // content added later does not raise it.
    row->setFixedHeight(row->layout()->sizeHint().height());
}

} // namespace trevanor::detail::record
