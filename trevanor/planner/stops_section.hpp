// Travel rates, last stop, stop paddings, oxygen and narcosis limits, safety stop, air breaks.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class StopsSection : public QWidget {
    Q_OBJECT
public:
    explicit StopsSection(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
