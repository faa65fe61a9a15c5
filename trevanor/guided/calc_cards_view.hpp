// The proposed gas sets of the guided gas step (fewest cylinders, optimal, with reserve), each
// computed off the main thread and chosen with one model call. Cards of an older key stay on
// screen dimmed with a busy mark until the cards of the current key arrive.
#pragma once

#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"
#include "ostrakel/text/units.hpp"

#include <QWidget>

#include <chrono>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;
class Store;

class CalcCardsView : public QWidget {
    Q_OBJECT
public:
    /// Typing in another step restarts the computation after this pause.
    static constexpr std::chrono::milliseconds pause{300};

    CalcCardsView(Store& store, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ~CalcCardsView() override;
    const std::optional<std::vector<ostrakel::CalcCard>>& cards() const { return cards_; }
    /// The cards shown belong to an older key than the answers now.
    bool stale() const { return cards_ && !(cardsKey_ == currentKey()); }
    void refresh();

signals:
    void cardsShown();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// What the cards depend on: the answers, the unit system and everything else a run reads.
    struct Key {
        ostrakel::TreeAnswers answers;
        ostrakel::UnitSystem units;
        std::size_t run;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key currentKey() const;
    void startIfNeeded();
    void draw();

    Store& store_;
    ostrakel::ProvMode mode_;
    OffMainRun* run_;
    std::optional<Key> runningKey_;
    std::optional<Key> cardsKey_;
    std::optional<std::vector<ostrakel::CalcCard>> cards_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
