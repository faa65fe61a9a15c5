// Fields for an optional number within a closed range: a captioned one, and a row of preset
// chips with a narrow field. Typed text stays as typed while the field has focus and is
// handed on with Return or when the focus leaves; bad text never reaches the answers.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace trevanor {

class FieldNote;
class FieldRing;

/// A caption above a field; the caption and the outline turn red while the text is bad.
class OptNumberField : public QWidget {
    Q_OBJECT
public:
    OptNumberField(const QString& title, double low, double high, const QString& id,
                   QWidget* parent = nullptr);
    /// The answer changed elsewhere: typed text gives way to it unless it already says it.
    void setValue(std::optional<double> value);
    void setTitle(const QString& title);
    /// The range follows the answers (a volume's cubic feet follow its fill).
    void setRange(double low, double high);
    /// The shown text is not empty and is no number within the range.
    bool bad() const;
    QLineEdit* lineEdit() const { return edit_; }

signals:
    void valueEntered(double value);

private:
    std::optional<double> accepted(const QString& text) const;
    void showState();
    void commit();

    double low_;
    double high_;
    std::optional<double> value_;
    std::optional<QString> text_;
    bool shown_ = false;
    QLabel* title_;
    QLineEdit* edit_;
};

/// Preset chips and a field for a number, a depth in the user's unit when `depth` is set.
class OptChipNumberField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::vector<double> chips; ///< metres for a depth
        bool depth = false;
        double low = 0;
        double high = 0;
        bool deep = false; ///< the range message adds the descent switch sentence
        QString id;
    };
    explicit OptChipNumberField(Options options, QWidget* parent = nullptr);
    ~OptChipNumberField() override;
    OptChipNumberField(const OptChipNumberField&) = delete;
    OptChipNumberField& operator=(const OptChipNumberField&) = delete;
    void setValue(std::optional<double> value);
    /// The presets change with the units: as many as the field was made with, in storage units.
    void setChips(std::vector<double> chips);
    /// The range changes with the answers (a switch depth stops at the planned depth).
    void setRange(double low, double high);
    void setTitle(const QString& title);
    /// For a number other than a depth whose shown figure is not the stored one (a cylinder as
    /// the gas it holds, a pressure in psi): stored to shown and back.
    void setConversion(std::function<double(double)> toShown,
                       std::function<double(double)> fromShown);
    /// The chips' own figures (stored to shown), fixed where the conversion follows other
    /// answers (a cylinder's gas follows its fill): a chip keeps its figure when pressed, and
    /// the field shows the figure chosen wherever the chip's does not say it.
    void setChipLabels(std::function<double(double)> label);
    /// Typed since the last chip tap, not empty, and no number within the range.
    bool bad() const;
    bool lit(double chip) const;
    QLineEdit* lineEdit() const { return edit_; }

signals:
    void valueSet(double value);

private:
    /// The typed number in storage units (metres for a depth).
    std::optional<double> typed() const;
    QString format(double stored) const;
    QString chipText(double chip) const;
    /// The chip's number as it reads, without a unit.
    QString chipFigure(double chip) const;
    double shown(double stored) const;
    void showState();
    void commit();

    Options options_;
    std::function<double(double)> toShown_;
    std::function<double(double)> fromShown_;
    std::function<double(double)> chipLabel_;
    std::optional<double> value_;
    QString text_;
    bool edited_ = false;
    QLabel* title_;
    std::vector<QPushButton*> chips_;
    QLineEdit* edit_;
    /// Over the page under the row while the typed text is out of range; lives on the page.
    QPointer<FieldNote> note_;
    FieldRing* ring_ = nullptr;
};

} // namespace trevanor
