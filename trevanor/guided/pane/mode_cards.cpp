// The mode cards: the Plan pane's page on which the diver chooses what to plan.
#include "trevanor/guided/pane/mode_cards.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"

#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::ProvMode;

namespace {

// The widest the column of cards may grow, in pixels; beyond it the page gains only empty space at
// the sides.
constexpr int modeColumnWidth = 760;
constexpr int modeBackLabel = 2763;

/// The card's picture, drawn from glyphs every desktop font has.
QString modeGlyph(ProvMode mode) {
    // There is no default case, so a compiler can warn about a mode that lacks a picture; such a
    // mode would get an empty tile.
    switch (mode) {
    case ProvMode::rec:
        return QStringLiteral("\u2248"); // waves
    case ProvMode::ocTech:
        return QStringLiteral("\u2197"); // a rising chart line
    case ProvMode::ccrTech:
        return QStringLiteral("\u21BB"); // the loop
    case ProvMode::vizu:
        return QStringLiteral("\u25B2"); // the mountain
    }
    return {};
}

/// A button as tall as its layout asks at its width, so a wrapped subtitle is never cut.
class ModeCardButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The button's own hint would measure its text and icon, which the cards leave empty, since
    // title and subtitle are labels in a layout. Until that layout is set, an invalid size says
    // there is no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        // The subtitle wraps, so a narrower card needs more lines and more height; the layout
        // works this out for the given width. Without a layout, -1 tells Qt that the height does
        // not depend on the width.
        return layout() ? layout()->totalHeightForWidth(width) : -1;
    }
};

// Builds the card's look only; the caller connects the click. The parent owns the card, and the
// card owns its labels.
QPushButton* modeCard(ProvMode mode, QWidget* parent) {
    auto* card = new ModeCardButton(parent);
    // Set before the labels are made, because the title and subtitle build their own object names
    // from it.
    card->setObjectName(QStringLiteral("plan.modeCard.") + q(ostrakel::rawValue(mode)));
    card->setCursor(Qt::PointingHandCursor);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    card->setStyleSheet(QStringLiteral(
        "QPushButton { background: palette(button); border: 1px solid palette(midlight); "
        "border-radius: 16px; text-align: left; }"
        "QPushButton:hover, QPushButton:focus { border-color: palette(highlight); }"));
    const QString title = q(ostrakel::PT::mode(mode));
    const QString subtitle = q(ostrakel::PT::modeSub(mode));
    // The button has no text of its own, so without these two a screen reader would have no name
    // or description to read from it.
    card->setAccessibleName(title);
    card->setAccessibleDescription(subtitle);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    auto* tile = new QLabel(modeGlyph(mode), card);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    QFont glyph = tile->font();
    glyph.setPointSizeF(glyph.pointSizeF() * 1.7);
    tile->setFont(glyph);
    tile->setStyleSheet(QStringLiteral("background: rgba(10, 132, 255, 31); color: rgb(10, 132, "
                                       "255); border-radius: 12px;"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QLabel(title, card);
    head->setObjectName(card->objectName() + QStringLiteral(".title"));
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    auto* sub = new QLabel(subtitle, card);
    sub->setObjectName(card->objectName() + QStringLiteral(".subtitle"));
    sub->setWordWrap(true);
    sub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sub->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(head);
    texts->addWidget(sub);
    auto* chevron = new QLabel(QStringLiteral("\u203A"), card);
    chevron->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(tile);
    row->addLayout(texts, 1);
    row->addWidget(chevron);
    // Labels lie on top of the button, so they let the mouse through and a click anywhere on the
    // card presses it. The tile keeps its own style sheet, as the plain one would remove its
    // coloured background. The loop must come after the last label, since it reaches only those
    // that exist by now.
    for (auto* child : card->findChildren<QLabel*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (child != tile) {
            child->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        }
    }
    return card;
}

} // namespace

ModeCards::ModeCards(PlanTabContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("plan.modeCards"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 24);
    auto* columnHolder = new QWidget(this);
    // The column takes the width first and the side stretches share what is left once it is full.
    // In a page 1000 pixels wide the margins leave 968, the column takes 760 and the sides split
    // the other 208.
    columnHolder->setMaximumWidth(modeColumnWidth);
    auto* column = new QVBoxLayout(columnHolder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    outer->addStretch(0);
    outer->addWidget(columnHolder, 1);
    outer->addStretch(0);

    back_ = new QPushButton(symbolIcon("go-previous"), Catalog::text(modeBackLabel), columnHolder);
    back_->setObjectName(QStringLiteral("menu3.guideBack"));
    back_->setFlat(true);
    back_->setMinimumHeight(32);
    back_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(back_, &QPushButton::clicked, this, [this] {
        // Both flags change in one update, so leaving the cards and ending the state that shows
        // this button happen as one step.
        ctx_.update([](PlanTabState& s) {
            s.menuOff = false;
            s.showModes = false;
        });
    });
    column->addWidget(back_, 0, Qt::AlignLeft);

    auto* title = new QLabel(q(ostrakel::ProvL10n::s("Что планируем?", "What are we planning?",
                                                     ostrakel::I18n::language())),
                             columnHolder);
    title->setObjectName(QStringLiteral("plan.modeCards.title"));
    title->setWordWrap(true);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.45);
    title->setFont(big);
    title->setContentsMargins(0, 8, 0, 0);
    column->addWidget(title);

    // One card for each mode the enum lists, in that order, so a new mode gets its card without a
    // change here.
    for (const ProvMode mode : ostrakel::allCases<ProvMode>()) {
        auto* card = modeCard(mode, columnHolder);
        // The mode is captured by value because the loop variable is gone long before a click
        // comes.
        connect(card, &QPushButton::clicked, this, [this, mode] {
            // The interview opens as it was left; a new one starts from the start page.
            ctx_.pick(mode);
            ctx_.update([](PlanTabState& s) {
                s.showModes = false;
                s.started = true;
            });
        });
        column->addWidget(card);
    }
    column->addStretch(1);

    connect(&ctx_, &PlanTabContext::stateChanged, this, &ModeCards::refresh);
    // The signal tells only of later changes, so the button's first visibility is set by hand.
    refresh();
}

// Follows the state only for the back button, which shows while menuOff is set. The title and the
// cards' texts are read once, in the constructor.
void ModeCards::refresh() {
    back_->setVisible(ctx_.state().menuOff);
}

} // namespace trevanor
