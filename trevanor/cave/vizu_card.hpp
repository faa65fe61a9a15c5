// A titled card of the cave result column.
#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace trevanor {

class VizuCard : public QFrame {
    Q_OBJECT
public:
    VizuCard(const QString& title, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    /// The column the card's content goes into.
    QVBoxLayout* body() const { return body_; }

private:
    QLabel* title_;
    QVBoxLayout* body_;
};

} // namespace trevanor
