// The card at the head of the dive log that offers to log today's guided plan with one press.
#pragma once

#include <QWidget>

namespace trevanor {

class Store;

/// Shows while the active mode has a computed plan for today that was not logged with these
/// numbers; takes no space otherwise.
class TodayPlanCard : public QWidget {
    Q_OBJECT
public:
    explicit TodayPlanCard(Store& store, QWidget* parent = nullptr);
    /// Decides afresh whether the card shows and what it says.
    void refresh();
    /// Whether the card has a plan to offer now.
    bool offered() const { return offered_; }

private:
    void press();

    Store& store_;
    QWidget* content_ = nullptr;
    bool offered_ = false;
};

} // namespace trevanor
