// A labelled field for an optional decimal value that writes through while the diver types.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace trevanor {

/// The typed text stays while the field has focus; a value changed elsewhere shows once the
/// field has none. Text that does not read as a number changes nothing.
class CylDecimalField : public QWidget {
    Q_OBJECT
public:
    using Setter = std::function<void(std::optional<double>)>;

    CylDecimalField(const QString& label, std::optional<double> value, Setter set,
                    QWidget* parent = nullptr);

    /// The value as the parent sees it now.
    void setValue(std::optional<double> value);
    void setLabel(const QString& label);
    std::optional<double> value() const { return value_; }
    QLineEdit* edit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);

    QLabel* label_;
    QLineEdit* edit_;
    std::optional<double> value_;
    Setter set_;
};

} // namespace trevanor
