// The decompression model of the current plan and its conservatism.
#pragma once

#include "ostrakel/model/deco_model.hpp"

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class ModelSection : public QWidget {
    Q_OBJECT
public:
    explicit ModelSection(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();
    void writeModel(const ostrakel::DecoModel& model);

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
