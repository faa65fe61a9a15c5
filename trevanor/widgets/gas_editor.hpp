// The one-line editor of a breathing gas by its oxygen and helium percentages.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <QWidget>

namespace trevanor {

class IntField;
class ShrinkingLabel;

class GasEditor : public QWidget {
    Q_OBJECT
public:
    GasEditor(ostrakel::Gas gas, bool help, QWidget* parent = nullptr);

    /// Names the parts "<stem>.name", "<stem>.o2", "<stem>.he".
    void setStem(const QString& stem);
    const ostrakel::Gas& gas() const { return gas_; }
    void setGas(ostrakel::Gas gas);
    IntField* oxygenField() const { return o2_; }
    IntField* heliumField() const { return he_; }
    QString nameText() const;

signals:
    /// Each write of the mix; an edit that pushes the sum above 1 writes twice, the other
    /// fraction giving way in the second, and that fraction's field then says so.
    void gasEdited(const ostrakel::Gas& gas);
    void helpRequested(const QString& id);

private:
    void apply(const std::vector<ostrakel::Gas>& writes, IntField* other);
    void showGas();

    ostrakel::Gas gas_;
    ShrinkingLabel* name_;
    IntField* o2_;
    IntField* he_;
};

} // namespace trevanor
