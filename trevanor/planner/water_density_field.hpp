// The water density input: a three-decimal field over the four usual densities as chips.
#pragma once

#include <QWidget>

namespace trevanor {

class ChoiceChips;
class NumField;

/// The owner keeps the density (kg/L): it sets it with `setDensity` and stores what
/// `densityEdited` hands over.
class WaterDensityField : public QWidget {
    Q_OBJECT
public:
    explicit WaterDensityField(double density, QWidget* parent = nullptr);

    void setDensity(double density);
    NumField* field() const { return field_; }
    ChoiceChips* chips() const { return chips_; }

signals:
    /// A typed value rounded to three decimals, or a chip's value as it stands.
    void densityEdited(double density);

private:
    NumField* field_;
    ChoiceChips* chips_;
};

} // namespace trevanor
