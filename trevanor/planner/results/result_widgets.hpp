// Small shared pieces of the result tabs: texts, coloured labels and clearing a layout.
#pragma once

#include "trevanor/controls/qt_text.hpp"

#include <QColor>
#include <QLabel>
#include <QString>

#include "ostrakel/model/plan_result.hpp"

#include <string>

class QHBoxLayout;
class QLayout;

namespace trevanor::ResultWidgets {

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
using Catalog::text;

/// A label of `text`, word-wrapped when `wrap`.
QLabel* label(const QString& text, QWidget* parent, bool wrap = false);
QLabel* caption(const QString& text, QWidget* parent);
QLabel* headline(const QString& text, QWidget* parent);
void colour(QLabel* label, const QColor& colour);
QColor secondary(const QWidget* widget);

namespace Colours {
inline const QColor red{0xd7, 0x26, 0x1e};
inline const QColor orange{0xe0, 0x7a, 0x00};
inline const QColor green{0x2e, 0x9d, 0x3f};
inline const QColor blue{0x1f, 0x6f, 0xd6};
inline const QColor purple{0x8e, 0x44, 0xad};
} // namespace Colours

/// A row for a tab's buttons at its foot, added to `column`: the window's notices stand above
/// it, so a "Saved" after one of them never covers the row nor moves it.
QHBoxLayout* footRow(QLayout* column, QWidget* parent);
/// The buttons of the foot row holding `row` take only a plan that was built: off with the
/// reason on each otherwise, so nothing saves, copies or prints a failure as the plan.
void offerOnlyBuilt(QHBoxLayout* row, bool built);
/// The catalogue text saying an output waits for a plan that was built.
inline constexpr int notBuiltText = 30191;
/// Deletes every item of `layout` and the widgets they hold.
void clear(QLayout* layout);
QFont monospaced(const QFont& base);
/// A result with nothing in it, shown before the first one arrives.
ostrakel::PlanResult emptyResult();

} // namespace trevanor::ResultWidgets
