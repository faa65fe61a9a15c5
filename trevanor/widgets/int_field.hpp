// A whole-number field with a stepper that clamps what is typed into its range.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace trevanor {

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

    /// Names the parts "<stem>.field", ".minus", ".plus", ".help".
    void setStem(const QString& stem);
    int value() const { return value_; }
    void setValue(int value);
    QLineEdit* lineEdit() const { return edit_; }

signals:
    void valueEdited(int value);
    void helpRequested(const QString& id);

private:
    void showValue();
    void commitText();
    void write(int value);

    Options options_;
    int value_;
    QLabel* label_;
    QLineEdit* edit_;
    QToolButton* minus_;
    QToolButton* plus_;
    QToolButton* help_ = nullptr;
};

} // namespace trevanor
