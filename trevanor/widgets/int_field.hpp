// A whole-number field with a stepper that refuses, with a word, a number beyond its range.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace trevanor {

class FieldNote;
class FieldRing;

class IntField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        int lower = 0;
        int upper = 0;
        QString unit{};
        QString help{}; ///< help identifier; empty: no info button
    };

    IntField(Options options, int value, QWidget* parent = nullptr);
    ~IntField() override;
    IntField(const IntField&) = delete;
    IntField& operator=(const IntField&) = delete;

    /// Names the parts "<stem>.field", ".minus", ".plus", ".err", ".help".
    void setStem(const QString& stem);
    int value() const { return value_; }
    /// A number set by the owner; a different one clears the refusal.
    void setValue(int value);
    /// What the field last refused (a number beyond its range, kept out with the number it
    /// had), until a number is taken or set; empty when nothing stands refused.
    QString rejected() const { return rejected_; }
    QLineEdit* lineEdit() const { return edit_; }
    /// Says beside the field what became of its number (the owner changed it as a consequence
    /// of another edit); the number stands, so no ring. Goes as a refusal's note goes.
    void tell(const QString& message);
    /// What the field's note says now; empty when it shows none.
    QString noteText() const;

signals:
    void valueEdited(int value);
    void helpRequested(const QString& id);

private:
    void showValue();
    void commitText();
    void write(int value);
    void setRejected(const QString& message);

    Options options_;
    int value_;
    QLabel* label_;
    QLineEdit* edit_;
    QToolButton* minus_;
    QToolButton* plus_;
    QToolButton* help_ = nullptr;
    QString rejected_;
    /// Lives on the page once shown, not under the field.
    QPointer<FieldNote> note_;
    FieldRing* ring_;
};

} // namespace trevanor
