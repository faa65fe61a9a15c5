// Every Tab stop shows where the keys are: flat, link-like buttons draw a ring when focused.
#pragma once

#include <QProxyStyle>

namespace trevanor {

/// The application's style with one addition: a flat push button or an auto-raised tool button
/// that has keyboard focus is outlined in the highlight colour. Styles draw such buttons without
/// a panel, and with the panel goes the only sign of focus they have.
class FocusRingStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    /// Wraps the application's current style (again: nothing). Call after any later
    /// `QApplication::setStyle`, which would replace it.
    static void install();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    void drawRing(const QStyleOption& option, QPainter* painter) const;
};

} // namespace trevanor
