// The keys go back where they were when a sheet closes.
#pragma once

class QDialog;

namespace trevanor {

/// When `sheet` closes, by any answer or key, the window it was opened over is active again and
/// the control that had the keys before it opened has them again (else the window's own choice),
/// so that the very next shortcut reaches that window. Once per sheet: again, nothing.
void returnKeysAfter(QDialog* sheet);

} // namespace trevanor
