// A labelled number field for a value kept in metric units and shown in the user's unit
// system. The label carries the unit: the field itself shows none.
#pragma once

#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/units.hpp"

#include <QWidget>

namespace trevanor {

class NumField;

class VizuUnitField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        ostrakel::UnitQuantity quantity = ostrakel::UnitQuantity::depth;
        double step = 1; ///< metric
        double lower = 0;
        double upper = 0;
        int digits = 0; ///< decimals in the metric system
        int width = 60;
    };

    VizuUnitField(Options options, double value, QWidget* parent = nullptr);

    /// The number field's format in display units of `system`: imperial ranges keep the whole
    /// display units inside the metric range, and imperial steps and decimals follow the
    /// quantity.
    static ostrakel::NumberFieldRules::Format displayFormat(const Options& options,
                                                            ostrakel::UnitSystem system);

    /// Names the number field's parts "<stem>.field", ".minus", ".plus", ".err".
    void setStem(const QString& stem);
    NumField* field() const { return field_; }

signals:
    /// The typed or stepped number in metric units, clamped into the metric range.
    void valueEdited(double metric);

private:
    Options options_;
    NumField* field_;
};

} // namespace trevanor
