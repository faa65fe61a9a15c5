// The route step of the route builder: the entry, one folding row per section with its
// editor, adding sections, the total, the cut and what is still missing.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trevanor {

class AtlasFoldHeader;
class AtlasOriginPicker;
class AtlasRouteBadFields;
class AtlasRouteNumber;
class AtlasSectionEditor;
class SeverityLine;

namespace AtlasRouteStepText {
/// "N. from → to: length · depth" and " ⚠" when a problem names the section.
std::string rowLabel(const ostrakel::VizuAtlasRoute& route, std::size_t index);
/// "TOTAL" with the length and the deepest known depth, or "TOTAL_UNKNOWN" (also while a
/// depth or length lies outside its bound).
std::string total(const ostrakel::VizuAtlasRoute& route);
} // namespace AtlasRouteStepText

/// Keeps nothing of the route: `present` draws it, every change goes to `commit`, and folding or
/// unfolding a row goes to `open` (the builder keeps which one section is unfolded).
class AtlasRouteStep : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(ostrakel::VizuAtlasRoute)> commit;
        std::function<void(std::optional<std::string>)> open;
    };

    AtlasRouteStep(Hooks hooks, AtlasRouteBadFields* fields, QWidget* parent = nullptr);

    void present(const ostrakel::VizuAtlasRoute& route, const ostrakel::VizuAtlasBundle* bundle,
                 bool hasPlan, const std::optional<std::string>& open);

    /// The row of a section, by position; none outside the sections.
    QWidget* row(std::size_t index) const;
    AtlasSectionEditor* editor(const std::string& sectionId) const;

private:
    struct Row {
        QWidget* box = nullptr;
        AtlasFoldHeader* header = nullptr;
        QVBoxLayout* body = nullptr;
        AtlasSectionEditor* editor = nullptr;
    };

    Row makeRow(const std::string& id);
    void showRows(bool hasPlan, const std::optional<std::string>& open);
    void showEntrances(const std::vector<std::string>& names);
    void showState();
    void commit(ostrakel::VizuAtlasRoute route);

    Hooks hooks_;
    QPointer<AtlasRouteBadFields> fields_;
    ostrakel::VizuAtlasRoute route_;

    QLineEdit* entryLabel_;
    QWidget* entrances_;
    QVBoxLayout* entranceList_;
    std::vector<std::string> entrancesShown_;
    QVBoxLayout* entryDepthBox_;
    AtlasRouteNumber* entryDepth_ = nullptr;
    AtlasOriginPicker* entryOrigin_;
    QVBoxLayout* rows_;
    std::map<std::string, Row> rowById_;
    std::vector<std::string> order_;
    QPushButton* add_;
    QLabel* total_;
    SeverityLine* cut_;
    QPushButton* cutReset_;
    QVBoxLayout* stateBox_;
    QWidget* state_ = nullptr;
};

} // namespace trevanor
