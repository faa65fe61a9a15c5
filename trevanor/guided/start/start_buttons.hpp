// The large buttons the Plan pane's start screens and menus are made of.
#pragma once

#include "trevanor/cave/ux/vizu_plan_start_buttons.hpp"

#include <QPushButton>
#include <QString>

#include <functional>
#include <string_view>

namespace trevanor {

namespace StartButtons {

/// A symbol, the title with its subtitle (none when empty) and a chevron on a rounded card;
/// the caller names it.
QPushButton* big(std::string_view symbol, const QString& title, const QString& subtitle,
                 std::function<void()> action, QWidget* parent);
/// `big` in the shape the cave start views build their buttons with, named as they ask.
VizuPlanStartButtons::Big builder();
/// A column at most 760 wide, centred in `page` with a margin of 16 on every side, its content
/// at the top; `page` gets the layout.
QWidget* centredColumn(QWidget* page);
/// The glyph drawn for a symbol name; a plain dot for a name without one.
QString glyph(std::string_view symbol);

} // namespace StartButtons

} // namespace trevanor
