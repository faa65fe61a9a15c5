// The choice of where a route value came from: source, entered by the diver, or demonstration.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace trevanor {

class AtlasSegments;

/// Without a value only a line saying the origin is unknown ("<id>-unknown"); with one a
/// segmented choice ("<id>") of source (only with a plan, or when already source), user and
/// demo. An unknown origin of a present value shows no segment on.
class AtlasOriginPicker : public QWidget {
    Q_OBJECT
public:
    AtlasOriginPicker(std::optional<double> value, ostrakel::VizuValueOrigin origin, bool hasPlan,
                      const QString& id, std::function<void(ostrakel::VizuValueOrigin)> onPick,
                      QWidget* parent = nullptr);

    void setState(std::optional<double> value, ostrakel::VizuValueOrigin origin, bool hasPlan);
    void setId(const QString& id);
    AtlasSegments* segments() const { return segments_; }

private:
    std::function<void(ostrakel::VizuValueOrigin)> onPick_;
    QLabel* unknown_;
    AtlasSegments* segments_;
};

} // namespace trevanor
