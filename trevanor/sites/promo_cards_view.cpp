// The partner cards.
#include "trevanor/sites/promo_cards_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_promos.hpp"

#include "ostrakel/sync/promo_card.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Builds a column of card widgets from the store's promo list, and throws the column away and
// builds it again when the store signals promosChanged. Each card takes its texts from the record
// once, in its constructor. A card reports to the store under its id: "view" when the program
// shows it, and "click" when its button is pressed, just before the address goes to the opener.
// The button exists only if the static link check accepts the card's address.
QLabel* line(const QString& words, double scale, bool bold, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

std::optional<QUrl> PromoCardsView::link(const std::string& url) {
    if (!url.starts_with("https://")) {
        return std::nullopt;
    }
    const QUrl address(q(url), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        return std::nullopt;
    }
    return address;
}

// An empty opener is replaced by openExternal, so open_ can be called without a test.
PromoCardsView::PromoCardsView(Store& store, QWidget* parent, Opener open)
    : QWidget(parent), store_(store),
      open_(open ? std::move(open)
                 : Opener([](const QUrl& address) { return openExternal(address); })) {
    setObjectName(QStringLiteral("promo.cards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    connect(&store_, &Store::promosChanged, this, &PromoCardsView::rebuild);
    rebuild();
}

void PromoCardsView::rebuild() {
    auto* column = layout();
    // takeAt hands over the layout item but does not free its widget, so the two are released
    // separately. deleteLater keeps an old card alive until control is back in the event loop, in
    // case the rebuild was set off from one of its own handlers.
    while (auto* item = column->takeAt(0)) {
        if (auto* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(column);
    for (const auto& card : store_.promoCards().promos()) {
        column->addWidget(new PromoCardWidget(store_, card, open_, this));
    }
    setVisible(!store_.promoCards().promos().empty());
}

PromoCardWidget::PromoCardWidget(Store& store, const ostrakel::PromoCard& card,
                                 const PromoCardsView::Opener& open, QWidget* parent)
    : QFrame(parent), store_(store), id_(card.id) {
    setObjectName(QStringLiteral("promo.card.") + q(card.id));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("trevanor--PromoCardWidget { background: rgba(255, 149, 0, 20); "
                                 "border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(3);
    QString source = q(ostrakel::I18n::text(866));
    if (!card.partner.empty()) {
        source += QStringLiteral(" · ") + q(card.partner);
    }
    auto* sourceLine = line(source, 0.8, false, this);
    sourceLine->setObjectName(QStringLiteral("promo.source"));
    sourceLine->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(sourceLine);
    auto* title = line(q(card.title), 1.0, true, this);
    title->setObjectName(QStringLiteral("promo.title"));
    column->addWidget(title);
    if (!card.text.empty()) {
        auto* body = line(q(card.text), 0.95, false, this);
        body->setObjectName(QStringLiteral("promo.text"));
        column->addWidget(body);
    }
    if (const auto address = PromoCardsView::link(card.url)) {
        auto* button = new QPushButton(q(ostrakel::I18n::text(867)), this);
        button->setObjectName(QStringLiteral("promo.open"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: palette(link); border: none; padding: 0; "
                           "text-align: left; }"));
        // The click handler keeps its own copies of id, opener and address, since card and open
        // are references that need not outlive the constructor.
        const std::string id = card.id;
        connect(button, &QPushButton::clicked, this, [this, id, open, url = *address] {
            // The report goes first and never holds the link back.
            store_.promoCards().promoEvent(id, "click");
            open(url);
        });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
}

void PromoCardWidget::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and is not counted as a new view.
    if (!event->spontaneous()) {
        store_.promoCards().promoEvent(id_, "view");
    }
}

} // namespace trevanor
