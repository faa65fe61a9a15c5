#include "trevanor/platform/save_place.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace trevanor::SavePlace {

QString proposed(const QString& fileName) {
    if (QFileInfo(fileName).isAbsolute()) {
        return fileName;
    }
    // A bare name is read by the dialog against the working folder, which for a started
    // app is wherever it was launched from.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    return QDir(folder).filePath(fileName);
}

} // namespace trevanor::SavePlace
