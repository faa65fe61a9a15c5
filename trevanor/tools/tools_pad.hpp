// The result widgets of one gas-tools card, kept from one refresh to the next.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QColor;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace trevanor {

/// A refresh hands out the widgets it shows by name, in the order they stand in the card; a
/// widget made by an earlier refresh is kept and only its text changes, and one not asked for
/// again is deleted. Making and tearing down labels cost far more than the numbers they show.
class ResultsPad {
public:
    ResultsPad(QVBoxLayout* column, QString name);

    /// Starts a refresh; `end` deletes what this one did not hand out.
    void begin();
    void end();

    /// A plain-text line of the column; `style` runs once, when the line is made.
    QLabel* line(const QString& text, const QString& name, bool bold = false,
                 void (*style)(QLabel*) = nullptr);
    /// A widget of the column made once by `make` (a grid, a row of buttons).
    QWidget* block(const QString& name, const std::function<QWidget*(QWidget* parent)>& make);
    /// A plain-text label inside a block, made once by `make` (which places it).
    QLabel* cell(const QString& text, const QString& name, const std::function<QLabel*()>& make);

    /// The content widget the column belongs to.
    QWidget* owner() const;
    QWidget* content() const { return content_; }

private:
    void place(QWidget* widget);

    QVBoxLayout* column_;
    QWidget* content_;
    std::map<QString, QWidget*> kept_;
    std::vector<QString> used_;
    int next_ = 0;
};

namespace ToolsTint {
/// The text colour of a result: plain, or a warning colour.
void set(QLabel* label, const QColor& colour);
void plain(QLabel* label);
} // namespace ToolsTint

} // namespace trevanor
