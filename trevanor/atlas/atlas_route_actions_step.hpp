// The timed actions step of the route builder: the actions generated from the sections with
// their minutes and counts, the diver's own actions, swim estimates and the total.
#pragma once

#include "ostrakel/atlas/vizu_atlas_route_actions.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QWidget>

#include <QPointer>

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

class AtlasRouteBadFields;

namespace AtlasRouteActionText {
/// The title of an action row.
std::string title(const ostrakel::VizuAtlasAction& action);
/// The minutes a minutes field stores for its text: none for an empty field; nothing at all
/// (the edit is ignored) for text that is not a number from 0 to 600.
std::optional<std::optional<double>> minutes(std::string_view text);
/// The count a count field stores: the number cut toward zero; nothing for text that is not a
/// finite number of cookies (negative or beyond the 64-bit range).
std::optional<std::int64_t> count(std::string_view text);
} // namespace AtlasRouteActionText

/// Works on the route with its actions in step with its sections; every edit hands that whole
/// route to `set`, so the first edit also stores actions that were only generated so far.
class AtlasRouteActionsStep : public QWidget {
    Q_OBJECT
public:
    /// A minutes or count text that is refused keeps its action's value but is kept in `fields`
    /// (when given) so the route is not calculated, and hides the total until it reads again.
    explicit AtlasRouteActionsStep(std::function<void(ostrakel::VizuAtlasRoute)> set,
                                   QWidget* parent = nullptr,
                                   AtlasRouteBadFields* fields = nullptr);

    void present(const ostrakel::VizuAtlasRoute& route);
    /// The route as the step shows it, its actions in step with its sections.
    const ostrakel::VizuAtlasRoute& synced() const { return synced_; }

private:
    struct Row {
        QWidget* box = nullptr;
        QLabel* title = nullptr;
        QLabel* place = nullptr;
        QLabel* move = nullptr;
        QLineEdit* minutes = nullptr;
        QLineEdit* count = nullptr;
        QLineEdit* label = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
    };

    Row makeRow(const ostrakel::VizuAtlasAction& action);
    void showRow(Row& row, const ostrakel::VizuAtlasAction& action, std::size_t index);
    void edit(const std::string& id, const std::function<bool(ostrakel::VizuAtlasAction&)>& change);
    void swap(std::size_t index, std::size_t other);
    void hand(ostrakel::VizuAtlasRoute route);
    /// Records `text` of the field `key` as refused, or (with none) as reading again.
    void refuse(const std::string& key, std::optional<std::string> text);
    void showField(QLineEdit* field, const std::string& key, const QString& stored);
    void showTotal();

    std::function<void(ostrakel::VizuAtlasRoute)> set_;
    QPointer<AtlasRouteBadFields> fields_;
    /// Field key ("action/<id>/min" or "/count") → the refused text as typed.
    std::map<std::string, std::string> refused_;
    ostrakel::VizuAtlasRoute synced_;
    ostrakel::VizuAtlasRoutes::MoveEstimates estimates_;
    std::vector<std::string> ids_;
    std::vector<Row> rows_;
    QVBoxLayout* list_;
    QLabel* none_;
    QLabel* total_;
    QPushButton* add_;
};

} // namespace trevanor
