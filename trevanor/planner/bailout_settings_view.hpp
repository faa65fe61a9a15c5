// How a rebreather plan's bailout is planned: the bailout rate, where the bailout happens, the
// delay before the exit and the cylinder taken as lost, with the scenario it gives.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class BailoutSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit BailoutSettingsView(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
