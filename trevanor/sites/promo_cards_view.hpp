// The partner cards the state holds, one per card, reporting when each is shown and followed.
#pragma once

#include <QFrame>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>

namespace ostrakel {
struct PromoCard;
} // namespace ostrakel

namespace trevanor {

class Store;

/// Lays out nothing of its own: an empty card list shows nothing.
class PromoCardsView : public QWidget {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl&)>;

    /// `open` takes a card's link; the system browser for safe addresses when none is given.
    explicit PromoCardsView(Store& store, QWidget* parent = nullptr, Opener open = {});

    /// The card's link when it may be offered: "https://" exactly and a whole address.
    static std::optional<QUrl> link(const std::string& url);

private:
    void rebuild();

    Store& store_;
    Opener open_;
};

/// One card ("promo.card.<id>"); reports "view" each time it comes on screen.
class PromoCardWidget : public QFrame {
    Q_OBJECT
public:
    PromoCardWidget(Store& store, const ostrakel::PromoCard& card,
                    const PromoCardsView::Opener& open, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Store& store_;
    std::string id_;
};

} // namespace trevanor
