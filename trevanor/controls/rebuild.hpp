// Helpers for controls that rebuild their rows from the state.
#pragma once

#include "trevanor/controls/qt_text.hpp"
#include <QString>

#include <string>

class QLayout;
class QVBoxLayout;
class QWidget;

namespace trevanor::Rebuild {

using trevanor::q;

/// Empties `layout`; its widgets go later, since one of them may have sent the signal that
/// asked for the rebuild. The rows built after it take their place in the Tab order where they
/// stand, on the next turn of the event loop.
void clear(QLayout* layout);
/// Swaps `content` (a child of `owner` in `outer`) for a fresh one and gives its column
/// (no margins, spacing 6); what it holds takes its place in the Tab order as `clear`'s rows do.
QVBoxLayout* freshContent(QWidget* owner, QVBoxLayout* outer, QWidget*& content);

} // namespace trevanor::Rebuild
