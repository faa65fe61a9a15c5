// The sheet that edits one cylinder of the plan: mix, size, fill and, for deco and bailout
// cylinders, role, use and switch partial pressure.
#pragma once

#include "ostrakel/physics/cylinder.hpp"

#include <QDialog>

#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

namespace trevanor {

class Store;

/// Works on a copy of `cylinder`; Apply hands the copy to the owner, Cancel hands nothing.
class CylinderEditSheet : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(const ostrakel::Cylinder&)>;

    CylinderEditSheet(ostrakel::Cylinder cylinder, Apply onApply, QWidget* parent = nullptr);
    /// Apply puts the copy back into `Store::tech` in place of the cylinder with the same id,
    /// or appends it when that cylinder is gone (the list may have changed while the sheet was
    /// open, and a position taken at opening could name another cylinder by then).
    CylinderEditSheet(Store& store, ostrakel::Cylinder cylinder, QWidget* parent = nullptr);

    const ostrakel::Cylinder& cylinder() const { return cylinder_; }
    void apply();

    /// The oxygen fraction an entry of `percent` gives: at least 0.05, at most 1.
    static double oxygenFraction(double percent);
    /// The helium fraction an entry of `percent` gives beside `fO2`: 0 up to 1 − `fO2`.
    static double heliumFraction(double percent, double fO2);
    /// The stored switch ppO2 of an entry: none below 0.18 bar.
    static std::optional<double> switchPpO2(double entered);
    /// The cylinder as its plan row names it: role, gas and set, "Bottom gas: Trimix 18/45 ·
    /// 2 × 12 L", with `count` cylinders in the set.
    static QString title(const ostrakel::Cylinder& cylinder, std::int64_t count);

private:
    void showRole();
    void showTitle();

    ostrakel::Cylinder cylinder_;
    Apply apply_;
    /// Cylinders in the set the sheet edits, as counted when it opened.
    std::int64_t setCount_ = 1;
    QLabel* title_;
    QLabel* gasName_;
    QWidget* roleGroup_;
};

} // namespace trevanor
