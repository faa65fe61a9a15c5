// A card with one headline figure of a plan result, its title and an optional subtitle.
#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace trevanor {

/// A one-line label whose text shrinks down to `minimumScale` of its font before it is cut.
class ShrinkingLabel : public QLabel {
    Q_OBJECT
public:
    ShrinkingLabel(const QString& text, double minimumScale, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    /// The share of the font size the text is drawn at in the current width.
    double drawnScale() const;
    /// The narrowest width that shows the whole text, shrunk to its smallest.
    int smallestWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double minimumScale_;
};

class MetricCard : public QWidget {
    Q_OBJECT
public:
    MetricCard(const QString& title, const QString& value, const QString& subtitle,
               const QColor& tint, QWidget* parent = nullptr);

    ShrinkingLabel* valueLabel() const { return value_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShrinkingLabel* value_;
};

} // namespace trevanor
