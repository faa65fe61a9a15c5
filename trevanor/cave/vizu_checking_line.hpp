// The line shown while the checked cave calculation is still running: a spinner and how far it
// has got.
#pragma once

#include <QWidget>

class QLabel;

namespace trevanor {

class Store;

class VizuCheckingLine : public QWidget {
    Q_OBJECT
public:
    explicit VizuCheckingLine(Store& store, QWidget* parent = nullptr);

    QString text() const;

private:
    void refresh();

    Store& store_;
    QLabel* text_;
};

} // namespace trevanor
