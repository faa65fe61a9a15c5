// Small helpers the guided planner's editors share: inline text pairs, typed numbers, rounding.
#pragma once

#include "ostrakel/guided/prov_l10n.hpp"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace trevanor::GuidedUi {

/// The Russian text for Russian, else the English one in the interface language.
QString pt(const ostrakel::ProvTemplate& ru, const ostrakel::ProvTemplate& en);

/// A typed number: "," read as "."; with `trim`, spaces and tabs at both ends are dropped
/// first. Nothing for an empty, partly numeric or non-finite text.
std::optional<double> number(const QString& text, bool trim);

/// Halves away from zero, to one decimal.
double round1(double value);

/// Small type; `semibold` and `secondary` as asked.
void small(QLabel* label, bool semibold = false, bool secondary = false);
/// Takes a redrawn part off screen at once and deletes it when the event that replaced it is
/// over (the press that caused the redraw may be running inside it); its names are cleared so
/// that no lookup finds it meanwhile. Null: nothing.
void retire(QWidget* widget);
/// Red, orange or the secondary colour for a label's text.
enum class Tone { normal, secondary, orange, red };
void tone(QWidget* widget, Tone tone);
/// Draws `widget` at `opacity` (1: as it is). Qt paints a faded part inside another faded part
/// at the wrong place, so one fade holds per branch: the outer one, which takes the inner ones
/// off, and an inner one asked for under a faded part is not made.
void fade(QWidget& widget, double opacity);

} // namespace trevanor::GuidedUi
