// The route builder: one scrolling form in which the diver builds a route through an atlas
// cave section by section, against one of its plans or a cave schematic, and hands it to the
// host with the primary button.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/cave/survey/vizu_schematic.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class AtlasRouteActionsStep;
class AtlasRouteBadFields;
class AtlasRouteStep;
class SeverityLine;
class VizuOwnSchematicView;

/// The route the builder edits, owned by its host: read on every redraw, written whole on
/// every change.
struct AtlasRouteBinding {
    std::function<ostrakel::VizuAtlasRoute()> get;
    std::function<void(ostrakel::VizuAtlasRoute)> set;
};

namespace AtlasRouteBuilder {
/// Today as "yyyy-MM-dd" in the local time zone, Western digits and the Gregorian calendar
/// whatever the user's locale.
std::string today();
} // namespace AtlasRouteBuilder

/// Never computes a dive and never writes a plan: every change is committed through the
/// binding (with `updatedAt` stamped), and the host decides what the primary button means. The
/// builder judges no route values; the route step lists the core's problems without blocking
/// the primary button, which only number fields holding no number block.
class AtlasRouteBuilderView : public QScrollArea {
    Q_OBJECT
public:
    struct Setup {
        AtlasRouteBinding route;
        std::optional<ostrakel::VizuAtlasBundle> bundle;
        QString primary;
        std::function<void(const ostrakel::VizuAtlasRoute&)> onPrimary;
        std::function<void()> onCancel;
        /// Unfold the first section and scroll to it once shown (the screenshot launch).
        bool unfoldFirst = false;
        /// The cave schematics loaded for a record; the application's store when none.
        std::function<std::vector<ostrakel::VizuSchematic>(std::string_view)> schematics;
        /// Whether the atlas marks a place as a sink; the shipped hazards when none.
        std::function<bool(std::string_view)> isSink;
        /// The date commits stamp; `AtlasRouteBuilder::today` when none.
        std::function<std::string()> today;
    };

    explicit AtlasRouteBuilderView(Setup setup, QWidget* parent = nullptr);

    /// Draws the host's route again (after the host changed it).
    void refresh();
    /// Applies a change to the host's current route, stamps it and writes it back.
    void commit(const std::function<void(ostrakel::VizuAtlasRoute&)>& change);
    void commitRoute(ostrakel::VizuAtlasRoute route);

    const std::optional<std::string>& open() const { return open_; }
    void setOpen(std::optional<std::string> id);
    AtlasRouteBadFields* fields() const { return fields_; }
    AtlasRouteStep* routeStep() const { return routeStep_; }
    VizuOwnSchematicView* ownSchematic() const { return own_; }
    /// The screenshot launch's scroll is waiting.
    bool hookPending() const { return hook_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct SchematicPart {
        ostrakel::VizuSchematic schematic;
        QGroupBox* box = nullptr;
        QVBoxLayout* drawing = nullptr;
        QWidget* view = nullptr;
    };

    QGroupBox* group(const QString& title, const char* name);
    void buildSchematics(const std::string& recordId);
    void showMap(const ostrakel::VizuAtlasRoute& route);
    void showSchematics(const ostrakel::VizuAtlasRoute& route);
    void showCalc();
    void pickPlan(const QString& tag);
    void primaryPressed();
    void scrollToFirst();

    Setup setup_;
    std::optional<std::string> open_;
    AtlasRouteBadFields* fields_;
    QWidget* content_;
    QVBoxLayout* form_;
    QLabel* title_;
    QGroupBox* map_;
    QLabel* noPlans_;
    QComboBox* plan_;
    QLabel* sourceLine_;
    std::vector<SchematicPart> schematics_;
    std::string schematicsFor_;
    bool schematicsBuilt_ = false;
    QVBoxLayout* schematicBox_;
    AtlasRouteStep* routeStep_;
    QGroupBox* sink_;
    AtlasRouteActionsStep* actions_;
    QGroupBox* ownBox_;
    VizuOwnSchematicView* own_;
    SeverityLine* fix_;
    QPushButton* primary_;
    QPushButton* cancel_;
    QTimer hook_;
    bool shownOnce_ = false;
};

} // namespace trevanor
