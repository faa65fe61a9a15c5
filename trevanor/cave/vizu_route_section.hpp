// The route of the cave plan in the plan form: the point table, swim speed, hold and jump
// times, the section chart, the quick line, line marks and stage zones. Every edit replaces the
// state's plan, whose change hook recompiles and recalculates it.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace trevanor {

class Store;

class VizuRouteSection : public QWidget {
    Q_OBJECT
public:
    /// `withSource`: the form offers the route's source itself (the wizard shows its own).
    VizuRouteSection(Store& store, bool withSource, QWidget* parent = nullptr);

    bool withSource() const { return withSource_; }

private:
    /// What decides which widgets the content holds: the plan with every figure the widgets
    /// can take in place left out, and what else the content is built from.
    struct Shape {
        std::optional<ostrakel::VizuPlan> plan;
        bool retrace = false;
        bool emptyRoute = false;

        bool operator==(const Shape&) const = default;
    };

    Shape shapeOf() const;
    /// A plan edit that keeps the shape updates the widgets in place, so the field under the
    /// diver's hands, its focus and its caret stay; any other change builds the content anew.
    void planChanged();
    void updateInPlace();
    void rebuild();
    void rebuildContent();
    void refreshChart();
    void buildLine(QVBoxLayout* column);
    void buildCommon(QVBoxLayout* column);
    QWidget* pointTable();
    QWidget* quickLine();
    QWidget* marks();
    QWidget* zones();
    /// A group under a toggle that starts folded and keeps its state while the section lives.
    QWidget* group(const QString& title, const char* id, bool& open, QWidget* body);

    Store& store_;
    bool withSource_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    QVBoxLayout* chartBox_ = nullptr;
    std::optional<Shape> shape_;
    double simpleEntry_ = 9;
    double simpleMax_ = 30;
    double simplePen_ = 300;
    bool quickOpen_ = false;
    bool marksOpen_ = false;
    bool zonesOpen_ = false;
};

} // namespace trevanor
