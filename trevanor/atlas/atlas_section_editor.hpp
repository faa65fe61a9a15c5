// The editor of one section of an atlas route: where it leads, length and depth with their
// origins, the end point's kind, a junction with its branch, the folded details, and moving or
// removing the section.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace trevanor {

class AtlasLabeled;
class AtlasOriginPicker;
class AtlasRouteBadFields;
class AtlasRouteNumber;
class AtlasSegments;

/// Keeps no route of its own: every change builds a new route through the core's edits and
/// hands it to `set`; the host then shows the new route with `setRoute`. The editor belongs to
/// its section's id: number fields keep their text and keys while the section moves, and the
/// identifiers end in the section's current position.
class AtlasSectionEditor : public QWidget {
    Q_OBJECT
public:
    AtlasSectionEditor(const ostrakel::VizuAtlasRoute& route, std::int64_t index, bool hasPlan,
                       std::function<void(ostrakel::VizuAtlasRoute)> set,
                       AtlasRouteBadFields* fields, QWidget* parent = nullptr);

    /// Shows the route as it is now; `index` must name this editor's section.
    void setRoute(const ostrakel::VizuAtlasRoute& route, std::int64_t index, bool hasPlan);

    const std::string& sectionId() const { return sectionId_; }
    bool moreOpen() const { return more_; }

private:
    const ostrakel::VizuAtlasSection& section() const;
    void upd(const std::function<void(ostrakel::VizuAtlasSection&)>& change);
    void hand(ostrakel::VizuAtlasRoute route);
    void remove();
    void setMore(bool open);
    void rename();

    ostrakel::VizuAtlasRoute route_;
    std::int64_t index_;
    bool hasPlan_;
    std::string sectionId_;
    std::function<void(ostrakel::VizuAtlasRoute)> set_;
    QPointer<AtlasRouteBadFields> fields_;
    bool more_ = false;

    QLineEdit* label_ = nullptr;
    AtlasSegments* labelOrigin_ = nullptr;
    AtlasRouteNumber* length_ = nullptr;
    AtlasOriginPicker* lengthOrigin_ = nullptr;
    AtlasRouteNumber* depth_ = nullptr;
    AtlasOriginPicker* depthOrigin_ = nullptr;
    AtlasSegments* kind_ = nullptr;
    QCheckBox* junction_ = nullptr;
    AtlasLabeled* branchRow_ = nullptr;
    QLineEdit* branch_ = nullptr;
    QToolButton* moreToggle_ = nullptr;
    QWidget* moreBody_ = nullptr;
    AtlasRouteNumber* speed_ = nullptr;
    QComboBox* current_ = nullptr;
    AtlasRouteNumber* inFactor_ = nullptr;
    AtlasRouteNumber* outFactor_ = nullptr;
    QComboBox* line_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* remove_ = nullptr;
};

} // namespace trevanor
