// A decimal number field with a stepper, a unit and a message that explains what it refused.
#pragma once

#include "ostrakel/model/number_field_rules.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace trevanor {

class FieldNote;
class FieldRing;

/// The owner keeps the number: it sets it with `setValue` and stores what `valueEdited` hands
/// over. With a quantity the number is metric and shown in the current unit system.
class NumField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        ostrakel::NumberFieldRules::Format format{};
        int width = 64;
        QString help{}; ///< help identifier; empty: no info button
        /// Shows the number without trailing zeros ("1.5", "2"), as the texts write a factor;
        /// steps and the range keep `format.digits`.
        bool dropZeros = false;
    };

    NumField(Options options, double value, QWidget* parent = nullptr);
    ~NumField() override;
    NumField(const NumField&) = delete;
    NumField& operator=(const NumField&) = delete;

    /// Names the parts "<stem>.field", ".minus", ".plus", ".unit", ".err", ".help".
    void setStem(const QString& stem);
    /// A new name for the same figure, when what the field keeps depends on the plan around it.
    void setLabel(const QString& label);
    double value() const { return value_; }
    /// A number changed by the owner; a different number clears the refusal message.
    void setValue(double value);
    /// No number is known: the field stays empty with `hint` in it, never a placeholder number,
    /// until one is typed or stepped. An empty commit leaves it unknown.
    void setUnknown(const QString& hint);
    bool unknown() const { return unknown_; }
    /// What the field last refused, until a number is taken or set; empty when nothing stands
    /// refused. The field keeps a red ring meanwhile and its accessible description says it.
    QString rejected() const;
    /// The message over the page under the field; it goes once the diver moves on, while the
    /// refusal stays.
    QLabel* note() const;
    /// Reads the unit system and the interface language again.
    void refresh();
    /// The decimals in imperial units from now on (nothing: the quantity's own), for a figure
    /// that the texts beside the field write with more decimals than usual.
    void setImperialDigits(std::optional<int> digits);
    /// The decimals in metric units (and in imperial ones without a quantity or digits of their
    /// own) from now on; the stepper keeps its increment.
    void setDigits(int digits);

    QLineEdit* lineEdit() const { return edit_; }
    /// The width the label takes; 0 without a label.
    int labelWidth() const;
    void setLabelWidth(int width);
    /// Gives the labels of fields stacked in one group one width, so their number boxes line
    /// up; call it again after a `refresh`.
    static void align(std::initializer_list<NumField*> fields);
    /// `message` with each number kept on one line with `unit` (which itself never breaks)
    /// and each range "5–60" kept whole.
    static QString unbroken(const QString& message, const QString& unit);
    /// `unit` with no line break inside it ("ft/min" never ends a line at its slash).
    static QString glued(const QString& unit);

signals:
    /// A new number in storage units (typed, stepped or pulled into the range on Return).
    void valueEdited(double value);
    void helpRequested(const QString& id);

private:
    ostrakel::UnitSystem system() const;
    double shown() const;
    void showValue();
    void commitText(bool returnPressed);
    void step(int direction);
    void write(double stored);
    void setRejected(const QString& message);

    Options options_;
    double value_;
    bool unknown_ = false;
    QLabel* label_;
    QLineEdit* edit_;
    QToolButton* minus_;
    QToolButton* plus_;
    QLabel* unit_;
    QToolButton* help_ = nullptr;
    QString rejected_;
    /// Lives on the page once shown, not under the field.
    QPointer<FieldNote> note_;
    FieldRing* ring_;
};

} // namespace trevanor
