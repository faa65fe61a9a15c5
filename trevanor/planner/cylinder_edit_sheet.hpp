// The sheet that edits one cylinder of the plan: mix, size, fill and, for deco and bailout
// cylinders, role, use and switch partial pressure.
#pragma once

#include "ostrakel/gas/cylinder.hpp"

#include <QDialog>

class QLabel;
class QWidget;

namespace trevanor {

class Store;

/// Works on a copy of `cylinder`; Apply puts the copy back into `Store::tech` in place of the
/// cylinder with the same id, or appends it when that cylinder is gone (the list may have
/// changed while the sheet was open, and a position taken at opening could name another
/// cylinder by then). Cancel leaves the plan alone.
class CylinderEditSheet : public QDialog {
    Q_OBJECT
public:
    CylinderEditSheet(Store& store, ostrakel::Cylinder cylinder, QWidget* parent = nullptr);

    const ostrakel::Cylinder& cylinder() const { return cylinder_; }
    void apply();

    /// The oxygen fraction an entry of `percent` gives: at least 0.05, at most 1.
    static double oxygenFraction(double percent);
    /// The helium fraction an entry of `percent` gives beside `fO2`: 0 up to 1 − `fO2`.
    static double heliumFraction(double percent, double fO2);
    /// The stored switch ppO2 of an entry: none below 0.18 bar.
    static std::optional<double> switchPpO2(double entered);

private:
    void showRole();

    Store& store_;
    ostrakel::Cylinder cylinder_;
    QLabel* gasName_;
    QWidget* roleGroup_;
};

} // namespace trevanor
