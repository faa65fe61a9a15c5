// Pieces the community cave card screens share.
#include "trevanor/cards/vizu_card_parts.hpp"

#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace trevanor::VizuCardParts {

// Turns catalogue ids into Qt strings and builds the ready-styled labels, boxes and bar from which
// card screens are laid out. The widgets are owned by the parent passed in. A section also places
// itself in the page layout, while the labels and the bar are left for the caller to add.
QString t(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

QVBoxLayout* section(QWidget* parent, QVBoxLayout* page, const QString& header, const char* name) {
    if (!header.isEmpty()) {
        auto* title = new QLabel(header, parent);
        title->setObjectName(QString::fromLatin1(name) + ".header");
        TextStyles::caption(title);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        title->setForegroundRole(QPalette::PlaceholderText);
        title->setContentsMargins(6, 6, 0, 0);
        page->addWidget(title);
    }
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::StyledPanel);
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Base);
    // The layout belongs to the box, not to the parent. Rows may still be made with the page as
    // parent, since adding them to this column moves them under the box.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    page->addWidget(box);
    return column;
}

QLabel* secondary(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name) {
        label->setObjectName(name);
    }
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* caption(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name) {
        label->setObjectName(name);
    }
    label->setWordWrap(true);
    TextStyles::caption(label);
    return label;
}

QLabel* red(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name) {
        label->setObjectName(name);
    }
    label->setWordWrap(true);
    label->setStyleSheet("color: #d02b2b;");
    return label;
}

QProgressBar* busyBar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // Equal bounds of 0 put a Qt progress bar into its busy state, which shows movement instead of
    // a share done.
    bar->setRange(0, 0);
    bar->setFixedSize(40, 8);
    bar->setTextVisible(false);
    return bar;
}

} // namespace trevanor::VizuCardParts
