// A titled value with a minus and a plus button that step it by a tenth within its bounds.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace trevanor {

/// The owner keeps the value: it sets it with `setValue` and stores what `stepped` hands over.
/// Names its parts "<id>" (the value), "<id>-" and "<id>+".
class GuidedStepper : public QWidget {
    Q_OBJECT
public:
    GuidedStepper(const QString& id, double low, double high, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setValue(double value);
    double value() const { return value_; }
    /// The value one step down or up, rounded to a tenth and kept within the bounds.
    double below() const;
    double above() const;

signals:
    void stepped(double value);

private:
    void show();

    double low_;
    double high_;
    double value_ = 0;
    QLabel* title_;
    QPushButton* minus_;
    QLabel* value_label_;
    QPushButton* plus_;
};

} // namespace trevanor
