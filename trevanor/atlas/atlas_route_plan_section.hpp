// The atlas route a cave plan was built from, shown in the plan's route section: where it came
// from, its state (demonstration values, cut, hand edits in conflict, missing values) and the
// actions that edit, restore or detach it.
#pragma once

#include "trevanor/atlas/atlas_scheme_profile_view.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace trevanor {

class AtlasSchemeProfileFor;

class AtlasRoutePlanSection : public QGroupBox {
    Q_OBJECT
public:
    explicit AtlasRoutePlanSection(QWidget* parent = nullptr);

    /// Redraws for `input`; hides itself without a cave plan, an atlas route or its display.
    void setInput(const ostrakel::PlanInput& input);

    std::function<void(const ostrakel::VizuAtlasRoute&)> onEdit;
    /// Where the scheme-and-profile card opens the atlas; none: its sheets open only at their
    /// addresses.
    AtlasSchemeProfileFor::Viewer viewer;
    std::function<void()> onDetach;
    std::function<void()> onRestore;
    /// Opens the route builder on a copy of the route (by default the edit sheet); "EDIT_ROUTE"
    /// is offered only with one. The builder hands the edited route to `done` once, or never
    /// when cancelled.
    std::function<void(const ostrakel::VizuAtlasRoute& route, QWidget* parent,
                       std::function<void(const ostrakel::VizuAtlasRoute&)> done)>
        builder;

    /// The detach question while it is open.
    QMessageBox* detachQuestion() const { return ask_; }
    /// The scheme and profile card of the route's place; kept while the place stays the same.
    AtlasSchemeProfileFor* schemeProfile() const { return schemeProfile_; }

private:
    void askDetach();

    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    AtlasSchemeProfileFor* schemeProfile_ = nullptr;
    QPointer<QMessageBox> ask_;
};

} // namespace trevanor
