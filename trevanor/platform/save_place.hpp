// Where a save dialog starts: the diver's own folders, never the folder the app was started in.
#pragma once

#include <QString>

namespace trevanor::SavePlace {

/// `fileName` inside the desktop's documents folder, or the home folder when there is none; a
/// path that is already absolute stays as it is.
QString proposed(const QString& fileName);

} // namespace trevanor::SavePlace
