// The water density input: a number field over the four usual densities as chips, in kg/L or
// lb/ft³ as the unit system chooses.
#pragma once

#include <QWidget>

namespace ostrakel {
enum class UnitSystem;
}

namespace trevanor {

class ChoiceChips;
class NumField;

/// The owner keeps the density (kg/L): it sets it with `setDensity` and stores what
/// `densityEdited` hands over. It shows the unit system it was built in: owners rebuild it when
/// the system changes.
class WaterDensityField : public QWidget {
    Q_OBJECT
public:
    explicit WaterDensityField(double density, QWidget* parent = nullptr);

    void setDensity(double density);
    NumField* field() const { return field_; }
    ChoiceChips* chips() const { return chips_; }

signals:
    /// A typed value in kg/L rounded to three decimals, or a chip's value as it stands.
    void densityEdited(double density);

private:
    ostrakel::UnitSystem system_;
    NumField* field_;
    ChoiceChips* chips_;
};

} // namespace trevanor
