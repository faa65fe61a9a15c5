// Gaps shown while a cave is chosen: no own profile for the site yet, and atlas maps without
// printed depths.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"

#include <QWidget>

#include <functional>
#include <string>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// "noOwn" and three buttons in the host's order, wrapping onto further lines when narrow; a
/// button whose action is empty is left out.
class VizuOwnEmptyLine : public QWidget {
    Q_OBJECT
public:
    VizuOwnEmptyLine(const QString& importTitle, const QString& drawTitle, const QString& cardTitle,
                     std::function<void()> onImport, std::function<void()> onDraw,
                     std::function<void()> onCard, QWidget* parent = nullptr);
};

/// Hidden unless the cave-pick switch is on and the record's maps carry no depths; then lists
/// up to three of them.
class VizuNoDepthMapNotice : public QWidget {
    Q_OBJECT
public:
    VizuNoDepthMapNotice(const std::string& recordId, const ostrakel::VizuAtlasBundle& atlas,
                         const ostrakel::Settings& defaults, QWidget* parent = nullptr);
};

} // namespace trevanor
