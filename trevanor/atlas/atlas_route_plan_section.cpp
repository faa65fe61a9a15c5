// The atlas route section of a cave plan.
#include "trevanor/atlas/atlas_route_plan_section.hpp"

#include "trevanor/atlas/atlas_route_sheet.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/atlas/vizu_schematic_view.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::WarningSeverity;

namespace {

QLabel* planWrapped(const QString& words, QWidget* parent) {
    auto* l = new QLabel(words, parent);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Built on planWrapped(), so captions wrap and can be selected with the mouse too.
QLabel* planCaption(const QString& words, QWidget* parent) {
    auto* l = planWrapped(words, parent);
    TextStyles::caption(l);
    return l;
}

SeverityLine* planLine(const QString& words, WarningSeverity severity, const char* name,
                       QWidget* parent) {
    auto* l = new SeverityLine(words, severity, false, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* planBorderless(const QString& title, const char* name, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setFlat(true);
    return b;
}

} // namespace

// Stays hidden until setInput() finds a route to show. The default builder is set here, so a host
// can replace it, or clear it before setInput() to leave out the edit button.
AtlasRoutePlanSection::AtlasRoutePlanSection(QWidget* parent)
    : QGroupBox(parent), outer_(new QVBoxLayout(this)) {
    setObjectName("atlas-route-plan");
    builder = [](const ostrakel::VizuAtlasRoute& route, QWidget* owner,
                 std::function<void(const ostrakel::VizuAtlasRoute&)> done) {
        openAtlasRouteEditSheet(route, owner, std::move(done));
    };
    hide();
}

// Builds the section's rows anew for each input. The scheme card is the exception: it is a child
// of the section and not of content_, so it can outlast a rebuild. The actions change nothing
// here; they call the host's onEdit, onDetach and onRestore.
void AtlasRoutePlanSection::setInput(const ostrakel::PlanInput& input) {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    const auto display = ostrakel::VizuAtlasRoutes::display(input, nullptr);
    if (!display || !input.vizu || !input.vizu->atlasRoute) {
        // The pointer is cleared along with the card, so a later input that has a route makes a
        // new card instead of refreshing a deleted one.
        delete schemeProfile_;
        schemeProfile_ = nullptr;
        hide();
        return;
    }
    const ostrakel::VizuAtlasRoute& route = *input.vizu->atlasRoute;
    // The card is tied to the record id: an edited route in the same place keeps its card and
    // refreshes it, a route from another record gets a new one.
    if (!schemeProfile_ || schemeProfile_->recordId() != route.source.recordId) {
        delete schemeProfile_;
        AtlasSchemeProfileFor::Options options;
        // The viewer is copied when a card is made, so it has to be set before the setInput() call
        // that creates the card; a kept card goes on with the one it got.
        options.viewer = viewer;
        schemeProfile_ = new AtlasSchemeProfileFor(route.source.recordId, route.source.placeName,
                                                   std::move(options), this);
        TabChain::placeSoon(schemeProfile_);
    } else {
        schemeProfile_->refresh();
    }
    // Below the fresh content, which the layout takes last.
    outer_->removeWidget(schemeProfile_);
    // removeWidget() takes the card out of the layout without deleting it, so adding it again
    // moves a kept card to the end. For a card just made there was nothing to take out.
    outer_->addWidget(schemeProfile_);
    // These two flags choose the actions. In a conflict the route can be restored and, if
    // detachable, kept as the user's own; without one a detachable route gets the detach button. A
    // route that can't be detached gets a note saying why, conflict or not.
    const bool detachable = ostrakel::VizuAtlasRoutes::canDetach(input);
    const bool conflict = route.conflictPoints.has_value();
    setTitle(routeText("RESULT_HEAD"));

    auto* from = planWrapped(routeText("ROUTE_FROM_ATLAS"), content_);
    TextStyles::note(from);
    column->addWidget(from);
    if (display->demo) {
        column->addWidget(planLine(q(*display->demo), WarningSeverity::danger,
                                   "atlas-route-plan-demo", content_));
    }
    if (route.schematic) {
        // A schematic id the store doesn't know only leaves out the drawing; the rest of the
        // section is still built.
        if (const auto drawn = VizuSchematicStore::byId(route.schematic->id)) {
            // Without a calculation here: the drawing shows the route as planned.
            const auto summary = ostrakel::VizuAtlasRoutes::summary(input, nullptr);
            column->addWidget(new VizuSchematicView(
                ostrakel::VizuSchematics::view(*drawn, route.schematic->routeId, &route,
                                               summary ? &*summary : nullptr, &input),
                false, content_));
        }
    }
    auto* source = planCaption(q(display->source), content_);
    source->setObjectName("atlas-route-plan-source");
    column->addWidget(source);
    auto* total = planWrapped(q(display->total), content_);
    QFont bold = total->font();
    bold.setWeight(QFont::DemiBold);
    total->setFont(bold);
    column->addWidget(total);
    if (display->cut) {
        column->addWidget(
            planLine(q(*display->cut), WarningSeverity::warning, "atlas-route-plan-cut", content_));
    }
    if (display->conflict) {
        column->addWidget(planLine(q(*display->conflict), WarningSeverity::danger,
                                   "atlas-route-plan-conflict", content_));
    }
    for (const auto& section : display->sections) {
        column->addWidget(planCaption(q(section), content_));
    }
    if (display->missingHead) {
        QStringList problems;
        for (const auto& problem : display->problems) {
            problems << q(problem);
        }
        // Head and problems share one line: a head "Missing" with problems "a" and "b" reads
        // "Missing: a; b".
        column->addWidget(planLine(q(*display->missingHead) + QStringLiteral(": ") +
                                       problems.join(QStringLiteral("; ")),
                                   WarningSeverity::danger, "atlas-route-plan-missing", content_));
    }

    // Adds an empty row at the current end of the column, so the order of the calls is the order
    // on screen. The caller adds the buttons and then the stretch that keeps them to the left. Its
    // captures are references to locals, so it must not be kept beyond this call.
    auto row = [&] {
        auto* box = new QWidget(content_);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(box);
        return layout;
    };
    if (conflict) {
        auto* buttons = row();
        auto* restore = planBorderless(routeText("RESTORE_ROUTE"), "atlas-route-restore", content_);
        // The callback is looked up at the click, so a host may set or change onRestore after the
        // section is drawn.
        connect(restore, &QPushButton::clicked, this, [this] {
            if (onRestore) {
                onRestore();
            }
        });
        buttons->addWidget(restore);
        if (detachable) {
            auto* keep = planBorderless(routeText("KEEP_OWN"), "atlas-route-keep-own", content_);
            // Keeping one's own version is a detach as well and goes through the same question.
            connect(keep, &QPushButton::clicked, this, &AtlasRoutePlanSection::askDetach);
            buttons->addWidget(keep);
        }
        buttons->addStretch(1);
    }
    auto* edits = row();
    // Tested when the button is made and not at the click, so a change that clears the builder
    // needs a new setInput() to take the button away.
    if (builder) {
        auto* edit = planBorderless(routeText("EDIT_ROUTE"), "atlas-route-edit", content_);
        // The builder works on a copy: the plan changes only when the builder is done.
        connect(edit, &QPushButton::clicked, this, [this, route] {
            // The builder may finish after this section is gone. The guarded pointer is null by
            // then and the edited route is dropped; a mere redraw in between does no harm, as only
            // the section is needed.
            QPointer<AtlasRoutePlanSection> self(this);
            builder(route, this, [self](const ostrakel::VizuAtlasRoute& edited) {
                if (self && self->onEdit) {
                    self->onEdit(edited);
                }
            });
        });
        edits->addWidget(edit);
    }
    if (detachable && !conflict) {
        auto* detach = planBorderless(routeText("DETACH"), "atlas-route-detach", content_);
        connect(detach, &QPushButton::clicked, this, &AtlasRoutePlanSection::askDetach);
        edits->addWidget(detach);
    }
    edits->addStretch(1);
    if (!detachable) {
        // Demonstration values are named first: a route with one such value that is also
        // incomplete gets the demo note.
        auto* note = planWrapped(routeText(ostrakel::VizuAtlasRoutes::demoCount(route) >= 1
                                               ? "DETACH_DEMO"
                                               : "DETACH_INCOMPLETE"),
                                 content_);
        note->setObjectName("atlas-route-plan-note");
        TextStyles::note(note);
        column->addWidget(note);
    }
    show();
}

// Asks before detaching; both the keep-own and the detach button lead here. A second click while
// the question is open does nothing. ask_ is a guarded pointer and the box deletes itself on
// closing, so it turns null by itself and the question can be asked again.
void AtlasRoutePlanSection::askDetach() {
    if (ask_) {
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName("atlas-route-detach-question");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(routeText("DETACH"));
    box->setText(routeText("DETACH"));
    box->setInformativeText(routeText("DETACH_CONFIRM"));
    auto* detach = box->addButton(routeText("DETACH"), QMessageBox::DestructiveRole);
    detach->setObjectName("atlas-route-detach-confirm");
    auto* cancel = box->addButton(routeText("CANCEL"), QMessageBox::RejectRole);
    cancel->setObjectName("atlas-route-detach-cancel");
    // Enter falls on cancel, so detaching takes a deliberate choice.
    box->setDefaultButton(cancel);
    // Only this button needs a handler: cancelling just closes the box and leaves the plan as it
    // is.
    connect(detach, &QPushButton::clicked, this, [this] {
        if (onDetach) {
            onDetach();
        }
    });
    ask_ = box;
    // open() returns at once, unlike exec(); the answer arrives later through the button's signal,
    // so nothing after this call may count on it.
    box->open();
}

} // namespace trevanor
