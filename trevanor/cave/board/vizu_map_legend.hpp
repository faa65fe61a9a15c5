// The legend lines under the board's maps, each behind a red dot.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace trevanor {

class VizuMapLegend : public QWidget {
    Q_OBJECT
public:
    explicit VizuMapLegend(const std::vector<std::string>& lines, QWidget* parent = nullptr);
};

} // namespace trevanor
