// A one-line entry for a number of a cave card that may be missing.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace ostrakel {
enum class UnitQuantity;
}

namespace trevanor {

/// Shows a metric value in the current unit system; typing stores it back in metric units to a
/// tenth, an empty entry makes it absent, and text that is no number changes nothing. Typing is
/// never rewritten while the entry has focus; leaving it shows the stored value again.
class VizuCardOptionalNumber : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<void(std::optional<double>)>;

    VizuCardOptionalNumber(const QString& label, std::optional<double> value,
                           ostrakel::UnitQuantity quantity, Changed changed,
                           QWidget* parent = nullptr);

    std::optional<double> value() const { return value_; }
    /// A value changed by the owner; shown at once unless the entry has focus.
    void setValue(std::optional<double> value);
    QLineEdit* lineEdit() const { return edit_; }

    /// The text for a stored value: whole display numbers without decimals, else one decimal.
    static std::string format(std::optional<double> value, ostrakel::UnitQuantity quantity);
    /// What typed text stores: none to keep the value (not a number), an empty inner optional
    /// to make it absent, else the metric value rounded to a tenth.
    static std::optional<std::optional<double>> read(const std::string& text,
                                                     ostrakel::UnitQuantity quantity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValue();
    void typed(const QString& text);

    std::optional<double> value_;
    ostrakel::UnitQuantity quantity_;
    Changed changed_;
    QLineEdit* edit_;
    QLabel* unit_;
};

} // namespace trevanor
