// The route step of the route builder.
#include "trevanor/atlas/atlas_route_step.hpp"

#include "trevanor/atlas/atlas_fold_header.hpp"
#include "trevanor/atlas/atlas_labeled.hpp"
#include "trevanor/atlas/atlas_origin_picker.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_number.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/atlas/atlas_section_editor.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/uuid.hpp"

#include <fmt/format.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::WarningSeverity;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

std::string stepDepthText(double depthM) {
    return ostrakel::Units::number(depthM, ostrakel::UnitQuantity::depth, 0) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::depth);
}

void stepSemibold(QWidget* w) {
    QFont f = w->font();
    f.setWeight(QFont::DemiBold);
    w->setFont(f);
}

} // namespace

namespace AtlasRouteStepText {

// `index` must lie inside `route.sections`, since `at` throws otherwise. A section stores only its
// own end, so the start is looked up: section 0 starts at the entry, and index 2 prints "3." and
// runs from the name of section 1 to the name of section 2. A missing length or depth is replaced
// by a text of its own, so the label keeps its shape while the section is unfinished.
std::string rowLabel(const ostrakel::VizuAtlasRoute& route, std::size_t index) {
    const auto n = static_cast<std::int64_t>(index);
    const auto& s = route.sections.at(index);
    const std::string from = n == 0 ? Routes::entryName(route) : Routes::sectionName(route, n - 1);
    const std::string to = Routes::sectionName(route, n);
    const std::string length =
        s.lengthM ? ostrakel::VizuFormat::metres(*s.lengthM) : Routes::text("UNKNOWN_VALUE");
    const std::string depth = s.depthM ? stepDepthText(*s.depthM) : Routes::text("UNKNOWN_VALUE");
    const auto problems = Routes::problems(route);
    // Problems name a section by its zero-based position, so they are compared with `n` and not
    // with the printed number. One match is enough: several problems in a section still give a
    // single mark.
    const bool marked = std::any_of(problems.begin(), problems.end(),
                                    [&](const Routes::Problem& p) { return p.section == n; });
    return fmt::format("{}. {} → {}: {} · {}{}", n + 1, from, to, length, depth,
                       marked ? " ⚠" : "");
}

// Unknown depths are skipped while an unknown overall length refuses the whole total. An entry at
// 5 m with sections at 12 m and at an unknown depth names 12 m as the deepest, provided that the
// last cumulative length is known.
std::string total(const ostrakel::VizuAtlasRoute& route) {
    const auto ends = Routes::cumulative(route);
    // A refused figure is no figure: "deepest 5 m" beside a refused −25 m or 400 m would name a
    // depth the route does not have, and a length summed over a refused one is no length.
    bool refused = route.entryDepthM && !Routes::depthInBounds(*route.entryDepthM);
    std::vector<double> depths;
    if (route.entryDepthM) {
        depths.push_back(*route.entryDepthM);
    }
    for (const auto& s : route.sections) {
        // The flag only ever goes from false to true. A refused depth still enters `depths` below,
        // which does no harm because the flag discards the whole list afterwards.
        refused = refused || (s.depthM && !Routes::depthInBounds(*s.depthM)) ||
                  (s.lengthM && !Routes::lengthInBounds(*s.lengthM));
        if (s.depthM) {
            depths.push_back(*s.depthM);
        }
    }
    // The test for no sections comes first, so that `ends.back()` is not read for a route without
    // any. Passing this line also guarantees that `depths` has an element for `max_element` to
    // return.
    if (route.sections.empty() || !ends.back() || depths.empty() || refused) {
        return Routes::text("TOTAL_UNKNOWN");
    }
    return Routes::text("TOTAL", ostrakel::VizuFormat::metres(*ends.back()),
                        stepDepthText(*std::max_element(depths.begin(), depths.end())));
}

} // namespace AtlasRouteStepText

// Builds the fixed widgets in the order in which they appear and leaves their contents to
// `present`. `fields` may be null. When it is given, a change in the unreadable fields redraws
// only the closing state, because such a field changes what is missing without any new route being
// committed.
AtlasRouteStep::AtlasRouteStep(Hooks hooks, AtlasRouteBadFields* fields, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)), fields_(fields) {
    if (fields_) {
        connect(fields_, &AtlasRouteBadFields::changed, this, &AtlasRouteStep::showState);
    }
    setObjectName("atlas-route-step");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    entryLabel_ = new QLineEdit(this);
    entryLabel_->setObjectName("atlas-route-entry-label");
    entryLabel_->setPlaceholderText(routeText("ENTRY_LABEL"));
    entryLabel_->setAccessibleName(routeText("ENTRY_LABEL"));
    // `textEdited` fires for typing but not for `setText`, so `present` can write the label
    // without causing another commit. The length is limited in graphemes, so that a character made
    // of several code points is not cut in half. Setting the origin to `user` also takes the tick
    // off an atlas entrance, even if the typed name is the same.
    connect(entryLabel_, &QLineEdit::textEdited, this, [this](const QString& text) {
        auto r = route_;
        r.entryLabel = ostrakel::firstGraphemes(text.toStdString(), Routes::maxLabel);
        r.entryLabelOrigin = ostrakel::VizuValueOrigin::user;
        commit(std::move(r));
    });
    column->addWidget(new AtlasLabeled(routeText("ENTRY_LABEL"), entryLabel_, this));

    entrances_ = new QWidget(this);
    entrances_->setObjectName("atlas-route-entrances");
    entranceList_ = new QVBoxLayout(entrances_);
    entranceList_->setContentsMargins(0, 0, 0, 0);
    entranceList_->setSpacing(2);
    column->addWidget(entrances_);

    // The depth field is made when the route is first shown, so that it shows its value.
    entryDepthBox_ = new QVBoxLayout;
    entryDepthBox_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(entryDepthBox_);
    // The picker starts without a value and gets its real state from `present`. A choice is not
    // stored directly: `originFor` decides the origin from the route, its current depth and the
    // choice.
    entryOrigin_ = new AtlasOriginPicker(
        std::nullopt, ostrakel::VizuValueOrigin::unknown, false,
        QStringLiteral("atlas-route-entry-origin"),
        [this](ostrakel::VizuValueOrigin o) {
            auto r = route_;
            r.entryDepthOrigin = Routes::originFor(r, r.entryDepthM, o);
            commit(std::move(r));
        },
        this);
    column->addWidget(entryOrigin_);

    rows_ = new QVBoxLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(4);
    column->addLayout(rows_);

    add_ = new QPushButton(routeText("ADD_SECTION"), this);
    add_->setObjectName("atlas-route-add");
    connect(add_, &QPushButton::clicked, this, [this] {
        // `addSection` returns a changed copy, and an unchanged section count means that nothing
        // was added, so no row is asked to unfold. The new id has to be read before `commit`,
        // which moves the route away.
        auto r = Routes::addSection(route_, ostrakel::randomUuid(ostrakel::UuidCase::lower));
        if (r.sections.size() != route_.sections.size() && hooks_.open) {
            hooks_.open(r.sections.back().id);
        }
        commit(std::move(r));
    });
    column->addWidget(add_, 0, Qt::AlignLeft);

    total_ = new QLabel(this);
    total_->setObjectName("atlas-route-total");
    total_->setWordWrap(true);
    stepSemibold(total_);
    column->addWidget(total_);

    cut_ = new SeverityLine(QString(), WarningSeverity::warning, false, this);
    cut_->setObjectName("atlas-route-cut");
    column->addWidget(cut_);
    cutReset_ = new QPushButton(routeText("CUT_RESET"), this);
    cutReset_->setObjectName("atlas-route-cut-reset");
    connect(cutReset_, &QPushButton::clicked, this, [this] {
        auto r = route_;
        // Only the target is dropped. The sections and their lengths stay as the diver entered
        // them.
        r.targetM.reset();
        commit(std::move(r));
    });
    column->addWidget(cutReset_, 0, Qt::AlignLeft);

    stateBox_ = new QVBoxLayout;
    stateBox_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(stateBox_);
}

// Draws the whole step from one route and is the only place that replaces `route_`. That copy has
// to be set first, because the entrances, the rows and the state below read it and each edit
// starts from it. `bundle` may be null and is used only during the call. `open` holds a section
// id, not a position.
void AtlasRouteStep::present(const ostrakel::VizuAtlasRoute& route,
                             const ostrakel::VizuAtlasBundle* bundle, bool hasPlan,
                             const std::optional<std::string>& open) {
    route_ = route;
    if (!entryDepth_) {
        entryDepth_ = new AtlasRouteNumber(
            {routeText("ENTRY_DEPTH"), route.entryDepthM, ostrakel::UnitQuantity::depth,
             std::nullopt, QStringLiteral("atlas-route-entry-depth"), std::nullopt,
             &Routes::depthInBounds},
            fields_,
            [this](std::optional<double> v) {
                auto r = route_;
                // The origin is worked out while `r` still holds the previous depth, so
                // `originFor` sees both the old value and the new one. Swapping this with the next
                // assignment would hide the change from it.
                r.entryDepthOrigin = Routes::originFor(r, v, r.entryDepthOrigin);
                r.entryDepthM = v;
                commit(std::move(r));
            },
            this);
        entryDepthBox_->addWidget(entryDepth_);
    }
    const QString label = q(route.entryLabel);
    // The text is written only if it differs, since `setText` moves the cursor to the end and
    // would disturb typing in the middle of a name. The old position is limited to the new length:
    // a cursor at 10 in a label shortened to 8 lands at 8.
    if (entryLabel_->text() != label) {
        const int cursor = entryLabel_->cursorPosition();
        entryLabel_->setText(label);
        entryLabel_->setCursorPosition(std::min(cursor, static_cast<int>(label.size())));
    }
    showEntrances(Routes::entrances(bundle && bundle->plans ? &*bundle->plans : nullptr,
                                    route.source.recordId, route.source.planId));
    entryOrigin_->setState(route.entryDepthM, route.entryDepthOrigin, hasPlan);
    showRows(hasPlan, open);
    add_->setVisible(route.sections.size() < Routes::maxSections);
    total_->setText(q(AtlasRouteStepText::total(route)));
    const auto cut = Routes::cutLine(route);
    cut_->setVisible(cut.has_value());
    cutReset_->setVisible(cut.has_value());
    if (cut) {
        cut_->setText(q(*cut));
    }
    showState();
}

// Offers the atlas's names for the entrance as buttons and rebuilds them only when the list or its
// tick changes. The tick needs both the matching name and the origin `source`, so a name typed by
// hand gets none.
void AtlasRouteStep::showEntrances(const std::vector<std::string>& names) {
    // Each name once with its mark, so that an unchanged list keeps its buttons.
    std::vector<std::string> shown;
    for (const auto& name : names) {
        const bool chosen = route_.entryLabelOrigin == ostrakel::VizuValueOrigin::source &&
                            route_.entryLabel == name;
        shown.push_back((chosen ? "✓ " : "") + name);
    }
    // With no names at the first call both lists are empty, so this branch also does the initial
    // hiding of the box.
    if (shown == entrancesShown_) {
        entrances_->setVisible(!shown.empty());
        return;
    }
    entrancesShown_ = shown;
    // `takeAt` hands over the layout item, which therefore has to be deleted here, while the
    // widget belongs to its parent. The widgets go later because the click that led here may come
    // from one of these buttons, and they are hidden at once so that they do not show beside their
    // successors.
    while (auto* item = entranceList_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(entranceList_);
    entrances_->setVisible(!names.empty());
    if (names.empty()) {
        return;
    }
    auto* caption = new QLabel(routeText("ATLAS_ENTRANCES"), entrances_);
    TextStyles::note(caption);
    entranceList_->addWidget(caption);
    auto* buttons = new QWidget(entrances_);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* b = new QPushButton(q(shown[i]), buttons);
        b->setObjectName(q("atlas-route-entrance-" + names[i]));
        // The handler needs its own copy, as `names` belongs to the caller and is not kept until a
        // click.
        const std::string name = names[i];
        connect(b, &QPushButton::clicked, this, [this, name] {
            auto r = route_;
            r.entryLabel = ostrakel::firstGraphemes(name, Routes::maxLabel);
            r.entryLabelOrigin = ostrakel::VizuValueOrigin::source;
            commit(std::move(r));
        });
        row->addWidget(b);
    }
    row->addStretch(1);
    entranceList_->addWidget(buttons);
}

// Makes an empty row with a header and room for an editor, which `showRows` fills when the row is
// unfolded. The click handler holds the section's id, so it still means the same section after
// others are added or removed before it. A click only reports the wish; the row folds or unfolds
// when `present` comes back with the new `open`.
AtlasRouteStep::Row AtlasRouteStep::makeRow(const std::string& id) {
    Row row;
    row.box = new QWidget(this);
    TabChain::placeSoon(row.box);
    auto* column = new QVBoxLayout(row.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    row.header = new AtlasFoldHeader(row.box);
    stepSemibold(row.header);
    connect(row.header, &QAbstractButton::clicked, this, [this, id](bool on) {
        if (hooks_.open) {
            hooks_.open(on ? std::optional<std::string>(id) : std::nullopt);
        }
    });
    column->addWidget(row.header);
    row.body = new QVBoxLayout;
    row.body->setContentsMargins(20, 0, 0, 8);
    column->addLayout(row.body);
    return row;
}

// Works in two passes: first the set and order of rows are matched to the route, then each row's
// texts and editor are refreshed. Rows are kept by section id, so a surviving row keeps its open
// editor when its neighbours change. Ids have to be unique within a route, because the map holds
// one row for each id.
void AtlasRouteStep::showRows(bool hasPlan, const std::optional<std::string>& open) {
    std::vector<std::string> ids;
    ids.reserve(route_.sections.size());
    for (const auto& s : route_.sections) {
        ids.push_back(s.id);
    }
    // Going from a, b, c to a, c, d hides and erases b, creates d, and then lays out a, c and d
    // afresh. Edits inside a section leave the ids alone and skip all of this.
    if (ids != order_) {
        for (auto it = rowById_.begin(); it != rowById_.end();) {
            if (std::find(ids.begin(), ids.end(), it->first) == ids.end()) {
                // Later: the section's own remove button may have asked for this.
                it->second.box->hide();
                it->second.box->deleteLater();
                it = rowById_.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& id : ids) {
            // The check comes before `emplace` because the argument is built either way: without
            // it, an existing id would still create a stray row widget.
            if (!rowById_.contains(id)) {
                rowById_.emplace(id, makeRow(id));
            }
        }
        // All boxes are taken out before any is put back, so that appending them gives exactly the
        // order of `ids`. `removeWidget` does not delete a box, and for a new one that is not in
        // the layout yet it does nothing.
        for (const auto& id : ids) {
            rows_->removeWidget(rowById_.at(id).box);
        }
        for (const auto& id : ids) {
            rows_->addWidget(rowById_.at(id).box);
        }
        order_ = ids;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Row& row = rowById_.at(ids[i]);
        // Object names follow the position and are renewed at each pass, because a kept row may
        // have moved. They count from 0 while the label counts from 1, so "atlas-route-section-0"
        // shows "1.".
        const QString n = QString::number(i);
        row.box->setObjectName("atlasRouteSection-" + n);
        row.header->setObjectName("atlas-route-section-" + n);
        row.header->setText(q(AtlasRouteStepText::rowLabel(route_, i)));
        const bool expanded = open == ids[i];
        // `setChecked` does not emit `clicked`, so showing the state does not call the `open` hook
        // again.
        row.header->setChecked(expanded);
        row.header->setAccessibleName(row.header->text());
        const auto index = static_cast<std::int64_t>(i);
        if (expanded && !row.editor) {
            row.editor = new AtlasSectionEditor(
                route_, index, hasPlan,
                [this](ostrakel::VizuAtlasRoute r) { commit(std::move(r)); }, fields_, row.box);
            TabChain::placeSoon(row.editor);
            row.body->addWidget(row.editor);
        } else if (expanded) {
            row.editor->setRoute(route_, index, hasPlan);
        } else if (row.editor) {
            // Folded rows build their editor afresh when opened again.
            row.editor->hide();
            row.editor->deleteLater();
            // The pointer is cleared right away although the widget lives a little longer, since
            // `editor` and the next pass take a null pointer to mean a folded row.
            row.editor = nullptr;
        }
        row.box->show();
    }
}

// Replaces the closing line or list as a whole. It runs at the end of `present` and also by itself
// when the unreadable fields change, so it works only from `route_` and `fields_`.
void AtlasRouteStep::showState() {
    if (state_) {
        stateBox_->removeWidget(state_);
        state_->hide();
        state_->deleteLater();
    }
    const auto problems = Routes::problems(route_);
    // A field that does not read as a number leaves the route unfinished even where its own
    // value may be left unknown.
    const bool unread = fields_ && !fields_->empty();
    if (problems.empty() && !unread) {
        auto* ready = new QLabel(QStringLiteral("✔ ") + routeText("READY"), this);
        ready->setObjectName("atlas-route-ready");
        ready->setWordWrap(true);
        stepSemibold(ready);
        QPalette green = ready->palette();
        green.setColor(QPalette::WindowText, QColor(0x2e, 0x7d, 0x32));
        ready->setPalette(green);
        state_ = ready;
    } else {
        auto* box = new QWidget(this);
        TabChain::placeSoon(box);
        box->setObjectName("atlas-route-missing");
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // The number matches the lines listed below it. Unreadable fields count as one entry
        // however many there are: two problems and three such fields give 3.
        auto* head =
            new QLabel(q(Routes::text("MISSING_HEAD", static_cast<std::int64_t>(problems.size()) +
                                                          (unread ? 1 : 0))),
                       box);
        stepSemibold(head);
        column->addWidget(head);
        if (unread) {
            auto* line = new QLabel(QStringLiteral("• ") + routeText("FIX_FIELDS"), box);
            line->setObjectName("atlas-route-unread");
            line->setWordWrap(true);
            TextStyles::caption(line);
            column->addWidget(line);
        }
        for (const auto& p : problems) {
            auto* line = new QLabel(QStringLiteral("• ") + q(Routes::describe(route_, p)), box);
            line->setWordWrap(true);
            TextStyles::caption(line);
            column->addWidget(line);
        }
        state_ = box;
    }
    stateBox_->addWidget(state_);
}

// The way out for every edit. `route_` stays as it is here, so an edit shows in the rows and the
// total only once the owner answers with `present`.
void AtlasRouteStep::commit(ostrakel::VizuAtlasRoute route) {
    if (hooks_.commit) {
        hooks_.commit(std::move(route));
    }
}

// Goes through `order_`, which holds the positions last drawn, and each id in it has a row in the
// map.
QWidget* AtlasRouteStep::row(std::size_t index) const {
    if (index >= order_.size()) {
        return nullptr;
    }
    return rowById_.at(order_[index]).box;
}

// Gives null both for an unknown id and for a folded row, which has no editor.
AtlasSectionEditor* AtlasRouteStep::editor(const std::string& sectionId) const {
    const auto found = rowById_.find(sectionId);
    return found == rowById_.end() ? nullptr : found->second.editor;
}

} // namespace trevanor
