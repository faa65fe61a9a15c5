// The sheet that edits one cylinder of the plan: gas, size and start pressure.
#pragma once

#include "ostrakel/gas/cylinder.hpp"

#include <QDialog>

namespace trevanor {

class Store;

/// Starts from `cylinder`; Apply puts the edited cylinder back into `Store::tech` in place of
/// the cylinder with the same id (the list may have changed while the sheet was open).
class CylinderEditSheet : public QDialog {
    Q_OBJECT
public:
    CylinderEditSheet(Store& store, ostrakel::Cylinder cylinder, QWidget* parent = nullptr);

    const ostrakel::Cylinder& cylinder() const { return cylinder_; }
    void apply();

private:
    Store& store_;
    ostrakel::Cylinder cylinder_;
};

} // namespace trevanor
