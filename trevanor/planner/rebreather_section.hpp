// The loop settings of a closed-circuit plan and the water and altitude of every plan.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class RebreatherSection : public QWidget {
    Q_OBJECT
public:
    explicit RebreatherSection(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
