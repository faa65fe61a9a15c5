// The first section of the plan form: an ordinary dive or a cave dive, and for an
// open-circuit cave plan the backmount or sidemount configuration.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class VizuModeSection : public QWidget {
    Q_OBJECT
public:
    explicit VizuModeSection(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
