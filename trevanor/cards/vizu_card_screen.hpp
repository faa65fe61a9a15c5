// One community cave card: its facts, line, sumps and sources, the plan calculated from it and
// the contributions of a signed-in diver.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace ostrakel::VizuCards {
struct Calculation;
}

namespace trevanor {

class Store;

/// Loads its card when first shown (and on retry); a screen that holds its card does not load
/// again. A calculation runs off the main thread; a second press while one runs is ignored.
class VizuCardScreen : public QWidget {
    Q_OBJECT
public:
    using ShowResult =
        std::function<void(const ostrakel::VizuCard&, const ostrakel::VizuCards::Calculation&)>;

    VizuCardScreen(Store& store, std::string cardId, std::optional<ostrakel::DiveSite> site,
                   ShowResult showResult, QWidget* parent = nullptr);

    void load();
    void calculate();

    const std::optional<ostrakel::VizuCard>& card() const { return card_; }
    const std::optional<std::string>& targetId() const { return targetId_; }
    bool calculating() const { return calculating_; }
    /// The diver's site for the card: the screen's own, else one of the diver's sites that
    /// carries the card's place key.
    std::optional<ostrakel::DiveSite> knownSite(const ostrakel::VizuCard& card) const;
    /// Shows the thank-you of a contribution as an alert.
    void showNotice(const std::string& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void cardSections(QVBoxLayout* page, const ostrakel::VizuCard& card);
    void calculateSection(QVBoxLayout* page, const ostrakel::VizuCard& card);
    void contributeSection(QVBoxLayout* page, const ostrakel::VizuCard& card);

    Store& store_;
    std::string cardId_;
    std::optional<ostrakel::DiveSite> site_;
    ShowResult showResult_;

    std::optional<ostrakel::VizuCard> card_;
    bool failed_ = false;
    bool loading_ = false;
    std::optional<std::string> targetId_;
    bool withStages_ = true;
    bool calculating_ = false;
    std::optional<std::string> calcError_;

    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
