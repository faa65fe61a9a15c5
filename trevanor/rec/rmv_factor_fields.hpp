// The pair of breathing-rate factor fields (bottom and ascent) with their error and summary
// lines, shared by the settings and the recreational planner.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QStackedWidget;
class QLineEdit;

namespace trevanor {

namespace RmvFactorText {
/// Always two decimals; a decimal comma outside English and Chinese.
std::string show(double factor);
/// The summary: both factors, the bottom rate and the rate the bottom factor gives.
std::string chain(double bottomFactor, double decoFactor, double sacBottom);
} // namespace RmvFactorText

class RmvFactorField;

/// The owner keeps both factors: it sets them with `setValues` and stores what the edited
/// signals hand over. A text that is no factor from 0.5 to 4 stores nothing; leaving the field
/// then names the factor that stays in force.
class RmvFactorFields : public QWidget {
    Q_OBJECT
public:
    static constexpr double bottomRule = 1.5;
    static constexpr double decoRule = 2.0;

    RmvFactorFields(double bottom, double deco, double sacBottom, QWidget* parent = nullptr);
    ~RmvFactorFields() override;
    void setValues(double bottom, double deco, double sacBottom);
    double bottom() const { return bottom_; }
    double deco() const { return deco_; }
    /// The shared error line; empty while none is shown.
    QString error() const;
    QLineEdit* bottomEdit() const;
    QLineEdit* decoEdit() const;

    /// What the field stores for a typed text: the rule for an empty text, the factor rounded
    /// to two decimals within 0.5 … 4, nothing otherwise.
    static std::optional<double> read(const QString& text, double rule);

signals:
    void bottomEdited(double factor);
    void decoEdited(double factor);

private:
    void setError(const std::optional<QString>& message);
    void refreshSummary();

    double bottom_;
    double deco_;
    double sacBottom_;
    RmvFactorField* bottomField_;
    RmvFactorField* decoField_;
    QStackedWidget* lines_;
    QLabel* error_;
    QLabel* summary_;
};

} // namespace trevanor
