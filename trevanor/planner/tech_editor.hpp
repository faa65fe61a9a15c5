// The technical plan form: its sections in a fixed order, shown by the kind of plan.
#pragma once

#include <QWidget>

class QGroupBox;

namespace trevanor {

class Store;

class TechEditor : public QWidget {
    Q_OBJECT
public:
    explicit TechEditor(Store& store, QWidget* parent = nullptr);

    bool isCCR() const;

private:
    void refresh();

    Store& store_;
    QGroupBox* levels_;
};

} // namespace trevanor
