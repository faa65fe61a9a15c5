// The small controls the step editors share: chips, a stepper with its label, a text row and a
// depth row whose typed text survives the model's redraws.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {
class FieldNote;
}

namespace trevanor::EditorControls {

/// A bordered button tinted blue while selected.
QPushButton* chip(const QString& id, QWidget* parent);
void setChip(QPushButton* chip, const QString& title, bool selected);
bool chipSelected(const QPushButton* chip);

/// The unpadded column of a step's controls, 8 apart.
QVBoxLayout* column(QWidget* body);
/// A semibold heading of plain text.
QLabel* title(QWidget* parent);

/// A caption over a secondary note; plain text only, so names from records never become markup.
QLabel* note(const QString& id, bool caption, QWidget* parent);

/// A labelled value with a minus and a plus button. The owner keeps the value: it sets it with
/// `setValue` and stores what `stepped` hands over. Names its parts "<id>" (the label),
/// "<id>-" and "<id>+". Buttons never read the wheel, so scrolling past changes nothing.
class Stepper : public QWidget {
    Q_OBJECT
public:
    Stepper(const QString& id, QWidget* parent = nullptr);
    /// With `onGrid`, a press goes to the next multiple of `step` that way, so a value off the
    /// grid comes back to its round figures.
    void setRange(double low, double high, double step, bool onGrid = false);
    /// `label` is the whole text beside the buttons, value included.
    void setValue(double value, const QString& label);
    double value() const { return value_; }
    double low() const { return low_; }
    double high() const { return high_; }
    double step() const { return step_; }

signals:
    void stepped(double value);

private:
    void showState();

    double low_ = 0;
    double high_ = 0;
    double step_ = 1;
    bool onGrid_ = false;
    double value_ = 0;
    QLabel* label_;
    QPushButton* minus_;
    QPushButton* plus_;
};

/// A labelled line edit for an optional answer. Every edit is handed on at once (through
/// `edited`), but the shown text is never rewritten while the field has focus: the model's
/// value takes the field back on Return and when the focus leaves.
class ValueRow : public QWidget {
    Q_OBJECT
public:
    /// `width`: the field's widest size.
    ValueRow(const QString& id, int width, QWidget* parent = nullptr);
    ~ValueRow() override;
    void setLabel(const QString& label);
    void setPlaceholder(const QString& text);
    /// The text the stored answer shows as.
    void setShown(const QString& text);
    /// Marks the typed text as refused (red, with `why` said beside the field) or accepted.
    void setRefused(bool refused, const QString& why = {});
    bool refused() const { return refused_; }
    QLineEdit* lineEdit() const { return edit_; }
    QLabel* label() const { return label_; }

signals:
    void edited(const QString& text);

private:
    void settle();

    int width_;
    QLabel* label_;
    QLineEdit* edit_;
    QString shown_;
    /// Lives on the page once shown, as every field's note does.
    QPointer<FieldNote> note_;
    bool typing_ = false; ///< edited since the last Return or focus change
    bool refused_ = false;
};

/// Spaces and tabs off both ends (line breaks stay); none when nothing is left.
std::optional<QString> trimmedAnswer(const QString& text);

/// A depth in metres as the depth field shows it: the current unit, a tenth at most, "" for
/// none.
QString depthText(std::optional<double> metres);
/// A typed depth in the current unit, in metres; none for text that is no finite number.
std::optional<double> typedDepth(const QString& text);

} // namespace trevanor::EditorControls
