// A question whose yes destroys something answers no unless the diver chooses otherwise.
#pragma once

class QMessageBox;

namespace trevanor {

/// Makes the box's cancelling button (reject or no role) its default and its Escape button, so
/// Return, Escape and closing the window all keep what the question is about. Call it once all
/// buttons are added. A box without a cancelling button is left as it is.
void defaultToSafeAnswer(QMessageBox& box);

} // namespace trevanor
