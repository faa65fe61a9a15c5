// One note or warning as a tinted band with an icon that tells its severity.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <QColor>
#include <QWidget>

class QLabel;
class QPalette;

namespace trevanor {

/// Colours of a severity line: amber for info, red for warning and danger.
namespace SeverityStyle {
/// The drawing appearance is dark when the palette's window is darker than its text.
bool isDark(const QPalette& palette);
/// `light` or `dark`, as the appearance the colour is drawn in asks.
QColor dynamic(const QColor& light, const QColor& dark, const QPalette& palette);
QColor text(ostrakel::WarningSeverity severity, const QPalette& palette);
QColor fill(ostrakel::WarningSeverity severity, const QPalette& palette);
} // namespace SeverityStyle

class SeverityLine : public QWidget {
    Q_OBJECT
public:
    SeverityLine(const QString& text, ostrakel::WarningSeverity severity, bool bold,
                 QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    ostrakel::WarningSeverity severity() const { return severity_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    ostrakel::WarningSeverity severity_;
    QLabel* icon_;
    QLabel* text_;
};

} // namespace trevanor
