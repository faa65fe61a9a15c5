// A cylinder's size: litres of water in metric units, cubic feet of gas at the fill pressure
// in imperial units.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QVBoxLayout;

namespace trevanor {

class NumField;

class CylinderSizeField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        double lowerLitres = 1;
        double upperLitres = 30;
        int width = 64;
        QString help{};
    };

    CylinderSizeField(Options options, double litres, double fillBar, QWidget* parent = nullptr);

    void setStem(const QString& stem);
    double litres() const { return litres_; }
    double fillBar() const { return fillBar_; }
    /// New litres or fill pressure from the owner; the field is rebuilt for them.
    void setValue(double litres, double fillBar);
    /// A new name for the field in place, so the number box keeps its focus and typed text.
    void setLabel(const QString& label);
    /// Cubic feet say the pressure they are counted at ("cu ft @ 3000 psi"), for a size whose
    /// fill stands nowhere beside it.
    void setNamesFill(bool names);
    /// Reads the unit system and the interface language again.
    void refresh();
    NumField* field() const { return field_; }
    /// What stands between the size and its fill: litres times bar give the gas, while cubic
    /// feet already are the gas, held at that pressure ("80 cu ft @ 3000 psi").
    static QString fillMark();
    /// What names a set's field, sized per cylinder: "2 ×"; nothing for a single cylinder.
    static QString countMark(std::int64_t count);

signals:
    void litresEdited(double litres);
    void helpRequested(const QString& id);

private:
    void build();

    Options options_;
    double litres_;
    double fillBar_;
    bool namesFill_ = false;
    QString stem_;
    QVBoxLayout* box_;
    NumField* field_ = nullptr;
};

} // namespace trevanor
