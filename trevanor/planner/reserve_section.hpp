// Breathing rates at the bottom and on decompression, their rule, and the gas reserve.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class ReserveSection : public QWidget {
    Q_OBJECT
public:
    explicit ReserveSection(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
