// The cave sheet in the plan form.
#include "trevanor/cave/vizu_sheet_section.hpp"

#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/controls/modal_turn.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;

namespace {

constexpr ostrakel::TextId sheetText{1954};
constexpr ostrakel::TextId sectionCloseText{420};

} // namespace

VizuSheetScreen::VizuSheetScreen(Store& store, QWidget* parent)
    : QDialog(parent), card_(new VizuSheetCard(store)) {
    setObjectName("vizuSheetScreen");
    setWindowTitle(q(ostrakel::I18n::text(sheetText)));
    setMinimumSize(640, 560);
    resize(640, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(q(ostrakel::I18n::text(sheetText)), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    header->addWidget(title);
    header->addStretch(1);
    auto* close = new QPushButton(q(ostrakel::I18n::text(sectionCloseText)), this);
    close->setObjectName("vizuSheetScreen.close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    header->addWidget(close);
    column->addLayout(header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("vizuSheetScreen.scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* holder = new QWidget(scroll);
    auto* padded = new QVBoxLayout(holder);
    padded->setContentsMargins(16, 16, 16, 16);
    card_->setParent(holder);
    padded->addWidget(card_);
    padded->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
}

VizuSheetSection::VizuSheetSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), button_(new QPushButton(this)) {
    setObjectName("vizuSheetSection");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    button_->setObjectName("vizuSheetSection.open");
    column->addWidget(button_, 0, Qt::AlignLeft);
    connect(button_, &QPushButton::clicked, this, &VizuSheetSection::open);
    connect(&store_, &Store::techChanged, this, &VizuSheetSection::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuSheetSection::refresh);
    refresh();
    // A launch that asks for the sheet opens it once the form is on screen.
    if (store_.launchEnvironment().value("TREVANOR_VIZU_SHEET")) {
        QTimer::singleShot(0, this, [this] {
            if (store_.tech().vizu) {
                open();
            }
        });
    }
}

void VizuSheetSection::refresh() {
    button_->setText(QStringLiteral("☰ ") + q(ostrakel::I18n::text(sheetText)));
    setVisible(store_.tech().vizu.has_value());
}

void VizuSheetSection::open() {
    if (screen_) {
        screen_->raise();
        return;
    }
    QWidget* owner = this;
    if (QWidget* modal = ModalTurn::inTheWay()) {
        if (!modal->isAncestorOf(this)) {
            // Another question is open: the sheet waits for its answer.
            ModalTurn::afterClosed(modal, this, [this] { open(); });
            return;
        }
        // The form stands in a sheet of its own: the cave sheet takes that sheet's place, so
        // one box is open at a time. The form goes with its sheet; the cave sheet belongs to
        // the window under it.
        owner = modal->parentWidget() != nullptr ? modal->parentWidget()->window() : nullptr;
        modal->close();
    }
    screen_ = new VizuSheetScreen(store_, owner);
    screen_->setAttribute(Qt::WA_DeleteOnClose);
    screen_->setWindowModality(Qt::WindowModal);
    screen_->open();
}

} // namespace trevanor
