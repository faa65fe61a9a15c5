// The labelled number row of the extended cave planner's editors: a plan value shown in the
// user's unit system, committed on Return or when the field loses focus, never per keystroke.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace ostrakel {
enum class UnitQuantity;
} // namespace ostrakel

namespace trevanor {

class VizuMaxField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        /// Present: the value is metric and shown in the current unit system's unit.
        std::optional<ostrakel::UnitQuantity> quantity{};
        int digits = 0;
        /// Clearing the field commits no value.
        bool optional = false;
        QString placeholder{};
        double lower = 0; ///< metric
        double upper = 0; ///< metric
    };
    /// Receives the committed value in the metric unit.
    using Set = std::function<void(std::optional<double>)>;

    VizuMaxField(Options options, std::optional<double> value, Set set, QWidget* parent = nullptr);

    /// A value changed elsewhere: shown unless the user is typing in the field.
    void setValue(std::optional<double> value);
    void setPlaceholder(const QString& text);
    /// Reads the typed text: empty (when not optional), not a number or not finite input brings
    /// the current value back and commits nothing; a number is clamped into the range.
    void commit();
    /// The text for `value`: converted, with `digits` decimals and a decimal point.
    QString shown(std::optional<double> value) const;

    /// Names the parts "<stem>.label" and "<stem>.field".
    void setStem(const QString& stem);
    QLineEdit* lineEdit() const { return edit_; }
    const std::optional<double>& value() const { return value_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Options options_;
    std::optional<double> value_;
    Set set_;
    QLabel* label_;
    QLineEdit* edit_;
    /// Typed since the text was last filled: only typed text is committed when focus leaves.
    bool typed_ = false;
};

} // namespace trevanor
