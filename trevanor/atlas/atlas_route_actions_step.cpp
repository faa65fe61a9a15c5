// The timed actions step of the route builder.
#include "trevanor/atlas/atlas_route_actions_step.hpp"

#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/atlas/vizu_atlas_route_actions.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using ostrakel::VizuAtlasAction;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

/// Characters of an own action's name.
constexpr std::size_t maxActionLabel = 60;
// The upper limit is inclusive: 600 is accepted and 600.5 is refused.
constexpr double maxActionMinutes = 600;

// For display only. The action keeps the minutes as they were parsed, so a row or the total may
// show fewer digits than are stored.
std::string one(double value) {
    return ostrakel::I18n::decimal(value, ostrakel::Digits(1));
}

// Strips spaces and tabs, no other whitespace. The result is a view into the caller's text and
// must not outlive it.
std::string_view actionTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A comma counts as a decimal sign, so "2,5" is read as 2.5 and a comma cannot group thousands.
// Infinities and NaN are turned away here, so the range checks of the callers see finite numbers
// only.
std::optional<double> actionNumber(std::string_view text) {
    std::string dotted(actionTrimmed(text));
    for (char& c : dotted) {
        if (c == ',') {
            c = '.';
        }
    }
    const auto value = ostrakel::parseDouble(dotted);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

QLineEdit* smallField(const QString& placeholder, const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(placeholder);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    return e;
}

// Builds keys such as "action/<id>/min", shared by refused_ and the bad fields. With an empty
// field name it yields the prefix of all keys of one action; the closing slash keeps an id from
// matching a longer id that begins the same way.
std::string fieldKey(const std::string& actionId, const char* field) {
    return "action/" + actionId + "/" + field;
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    TextStyles::note(l);
    return l;
}

} // namespace

namespace AtlasRouteActionText {

// The action's own label is used for every type not listed above it, not just "other", and an
// empty label falls back to the general name.
std::string title(const VizuAtlasAction& action) {
    const std::string& t = action.type;
    if (t == "entry") {
        return Routes::text("ACT_ENTRY");
    }
    if (t == "line") {
        return Routes::text("ACT_LINE");
    }
    if (t == "move") {
        return Routes::text("ACT_MOVE");
    }
    if (t == "jump") {
        return Routes::text("ACT_JUMP");
    }
    if (t == "cookie") {
        return Routes::text("ACT_COOKIE");
    }
    return action.label.empty() ? Routes::text("ACT_OTHER") : action.label;
}

// The outer optional says whether the text is acceptable, the inner one whether it holds a value.
// Blank text gives an engaged result with nothing inside, which clears the action's minutes; "2,5"
// gives 2.5; "-1" and "601" give an empty outer result, which the row treats as refused.
std::optional<std::optional<double>> minutes(std::string_view text) {
    if (actionTrimmed(text).empty()) {
        return std::optional<double>();
    }
    const auto value = actionNumber(text);
    if (!value || *value < 0 || *value > maxActionMinutes) {
        return std::nullopt;
    }
    return std::optional<double>(*value);
}

// Unlike minutes(), this has no special case for blank text. The converted number may be absent,
// so it is tested before it is compared with zero.
std::optional<std::int64_t> count(std::string_view text) {
    const auto value = actionNumber(text);
    if (!value) {
        return std::nullopt;
    }
    const auto whole = ostrakel::truncatedInt64(*value);
    // A negative number of cookies would take time off the dive.
    return whole && *whole >= 0 ? whole : std::nullopt;
}

} // namespace AtlasRouteActionText

// The step holds no rows until present() is called. `fields` may be null; otherwise it must
// outlive the step, which keeps the bare pointer and mirrors its refused texts there.
AtlasRouteActionsStep::AtlasRouteActionsStep(std::function<void(ostrakel::VizuAtlasRoute)> set,
                                             QWidget* parent, AtlasRouteBadFields* fields)
    : QWidget(parent), set_(std::move(set)), fields_(fields) {
    setObjectName("atlas-route-actions");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(captionLabel(routeText("ACTIONS_HINT"), this));
    auto* draft =
        new SeverityLine(routeText("ACTIONS_DRAFT"), ostrakel::WarningSeverity::info, false, this);
    draft->setObjectName("atlas-route-actions-draft");
    column->addWidget(draft);
    list_ = new QVBoxLayout;
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    column->addLayout(list_);
    none_ = captionLabel(routeText("ACTIONS_NONE"), this);
    none_->setObjectName("atlas-route-actions-none");
    column->addWidget(none_);
    total_ = captionLabel(QString(), this);
    total_->setObjectName("atlas-route-actions-total");
    column->addWidget(total_);
    add_ = new QPushButton(QStringLiteral("+ ") + routeText("ACT_OTHER"), this);
    add_->setObjectName("atlas-route-actions-add");
    add_->setFlat(true);
    connect(add_, &QPushButton::clicked, this, [this] {
        VizuAtlasAction own;
        own.id = ostrakel::randomUuid(ostrakel::UuidCase::lower);
        own.type = "other";
        // A negative section marks an action tied to no section, so makeRow() gives it no place
        // label.
        own.section = -1;
        own.leg = "in";
        own.distanceM = 0.0;
        auto next = synced_;
        // The route may carry no action list at all, which is different from an empty one, so the
        // list is created before the first own action is added.
        if (!next.actions) {
            next.actions.emplace();
        }
        next.actions->push_back(std::move(own));
        hand(std::move(next));
    });
    column->addWidget(add_, 0, Qt::AlignLeft);
}

// Brings the whole step in line with a route. synced_ is set first because the estimates, the
// section names in showRow() and the total are all worked out from it. The handlers edit copies of
// synced_, so an edit shows up in it only once the owner presents the route again.
void AtlasRouteActionsStep::present(const ostrakel::VizuAtlasRoute& route) {
    synced_ = Routes::syncActions(route);
    estimates_ = Routes::moveEstimates(synced_);
    const std::vector<VizuAtlasAction> empty;
    // Binds to the list inside synced_, or to the local empty one, without copying. synced_ must
    // therefore not be replaced before the end of this method.
    const auto& actions = synced_.actions ? *synced_.actions : empty;
    std::vector<std::string> ids;
    ids.reserve(actions.size());
    for (const auto& a : actions) {
        ids.push_back(a.id);
    }
    // A refused text of an action that is gone no longer stands in anyone's way.
    for (auto it = refused_.begin(); it != refused_.end();) {
        const bool kept = std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
            return it->first.starts_with(fieldKey(id, ""));
        });
        if (kept) {
            ++it;
            continue;
        }
        // The key is a reference into refused_, so the entry must leave the bad fields before it
        // is erased from the map.
        if (fields_) {
            fields_->remove(it->first);
        }
        it = refused_.erase(it);
    }
    // The ids are compared in order, so adding, removing or moving an action rebuilds the rows,
    // while a changed value keeps the widgets and with them the focus and cursor of the field
    // being typed in.
    if (ids != ids_) {
        for (auto& row : rows_) {
            list_->removeWidget(row.box);
            // The old box lives on until the event loop deletes it. Without its name it cannot be
            // found in place of the new row that takes the same index.
            row.box->setObjectName(QString());
            row.box->hide();
            // Later: one of the row's buttons may have asked for the rebuild.
            row.box->deleteLater();
        }
        rows_.clear();
        for (const auto& a : actions) {
            rows_.push_back(makeRow(a));
            list_->addWidget(rows_.back().box);
        }
        ids_ = std::move(ids);
    }
    // rows_ and actions match one to one here: either the ids were unchanged or the rows have just
    // been made from this list.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        showRow(rows_[i], actions[i], i);
    }
    none_->setVisible(actions.empty());
    showTotal();
}

void AtlasRouteActionsStep::showTotal() {
    // A sum over a refused text would count the value it replaced as if it had been typed.
    const bool none = !synced_.actions || synced_.actions->empty();
    // The total is hidden, not shown as zero, when there are no actions or while any field of the
    // step holds a refused text.
    const auto total = none || !refused_.empty() ? std::nullopt : Routes::actionTotal(synced_);
    total_->setVisible(total.has_value());
    if (total) {
        total_->setText(q(Routes::text("ACT_TOTAL", one(*total))));
    }
}

// Records a refused text, or with no text lifts the refusal, in refused_ and in the shared bad
// fields alike. The map takes its copy first because the text is then moved on.
void AtlasRouteActionsStep::refuse(const std::string& key, std::optional<std::string> text) {
    if (text) {
        refused_[key] = *text;
        if (fields_) {
            fields_->set(key, std::move(*text));
        }
    } else {
        refused_.erase(key);
        if (fields_) {
            fields_->remove(key);
        }
    }
}

// The colour follows refused_ even while the field has the focus; only the text is left alone
// then. Handlers must therefore call refuse() before this, or the field would show the state of
// the previous keystroke.
void AtlasRouteActionsStep::showField(QLineEdit* field, const std::string& key,
                                      const QString& stored) {
    const auto kept = refused_.find(key);
    // A field the diver is typing in keeps the text as typed; a refused text stays to be mended.
    if (!field->hasFocus()) {
        field->setText(kept != refused_.end() ? q(kept->second) : stored);
    }
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, kept != refused_.end()
                                         ? QColor(0xc6, 0x28, 0x28)
                                         : QWidget::palette().color(QPalette::Text));
    field->setPalette(palette);
}

// Settles which parts a row has from the action's type and section; showRow() fills them and skips
// those that are null. The filling is kept apart because rows are reused across calls of
// present().
AtlasRouteActionsStep::Row AtlasRouteActionsStep::makeRow(const VizuAtlasAction& action) {
    Row row;
    row.box = new QWidget(this);
    TabChain::placeSoon(row.box);
    auto* column = new QVBoxLayout(row.box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    row.title = new QLabel(row.box);
    QFont bold = row.title->font();
    bold.setWeight(QFont::DemiBold);
    row.title->setFont(bold);
    head->addWidget(row.title);
    if (action.type == "entry") {
        head->addWidget(captionLabel(QStringLiteral("· ") + routeText("ACT_AT_ENTRY"), row.box));
    } else if (action.section >= 0) {
        // Rows of one kind differ only in their place: name it.
        row.place = captionLabel(QString(), row.box);
        row.place->setWordWrap(false);
        head->addWidget(row.place);
    }
    head->addStretch(1);
    // The handlers keep the id, not the action or its index: the reference belongs to a list that
    // the next present() replaces, and positions shift when actions move.
    const std::string id = action.id;
    if (action.isOther()) {
        auto* tools = new QWidget(row.box);
        tools->setObjectName("atlas-route-act-tools");
        auto* toolRow = new QHBoxLayout(tools);
        toolRow->setContentsMargins(0, 0, 0, 0);
        toolRow->setSpacing(2);
        row.up = new QToolButton(tools);
        row.up->setObjectName("atlas-route-act-up");
        row.up->setArrowType(Qt::UpArrow);
        row.up->setAutoRaise(true);
        row.down = new QToolButton(tools);
        row.down->setObjectName("atlas-route-act-down");
        row.down->setArrowType(Qt::DownArrow);
        row.down->setAutoRaise(true);
        auto* remove = new QToolButton(tools);
        remove->setObjectName("atlas-route-act-remove");
        remove->setText(QStringLiteral("✕"));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, id] {
            auto next = synced_;
            if (next.actions) {
                // A refused text of the removed action needs no care here, since present() drops
                // it once the id is gone.
                std::erase_if(*next.actions, [&](const VizuAtlasAction& a) { return a.id == id; });
            }
            hand(std::move(next));
        });
        toolRow->addWidget(row.up);
        toolRow->addWidget(row.down);
        toolRow->addWidget(remove);
        head->addWidget(tools);
    }
    column->addLayout(head);

    // A move has no minutes field; its row shows an estimate that showRow() works out.
    if (action.type == "move") {
        row.move = captionLabel(QString(), row.box);
        column->addWidget(row.move);
    } else {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(captionLabel(routeText("ACT_MIN"), row.box));
        row.minutes = smallField(routeText("ACT_SOURCE_STANDARD"), "atlas-route-act-min", row.box);
        QLineEdit* field = row.minutes;
        // textEdited fires for the user's typing but not for setText(), so filling the field from
        // present() does not come back as an edit.
        connect(row.minutes, &QLineEdit::textEdited, this, [this, id, field](const QString& text) {
            const std::string key = fieldKey(id, "min");
            const auto value = AtlasRouteActionText::minutes(text.toStdString());
            if (!value) {
                // A refused text goes to no one through set_, so the route keeps the last accepted
                // value. Typing "70" hands over 70; a further "0" makes 700, above the limit, so
                // the field turns red and the route stays at 70. No new route may follow, hence
                // the total is refreshed here directly.
                refuse(key, text.toStdString());
                showField(field, key, text);
                showTotal();
                return;
            }
            refuse(key, std::nullopt);
            showField(field, key, text);
            edit(id, [&](VizuAtlasAction& a) {
                // The value is itself an optional: an emptied field stores none, and the
                // placeholder shows again.
                a.minutes = *value;
                return true;
            });
        });
        line->addWidget(row.minutes);
        line->addStretch(1);
        column->addLayout(line);
    }
    if (action.type == "cookie") {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(captionLabel(routeText("ACT_COUNT"), row.box));
        row.count = smallField(QString(), "atlas-route-act-count", row.box);
        QLineEdit* field = row.count;
        connect(row.count, &QLineEdit::textEdited, this, [this, id, field](const QString& text) {
            const std::string key = fieldKey(id, "count");
            const auto value = AtlasRouteActionText::count(text.toStdString());
            if (!value) {
                refuse(key, text.toStdString());
                showField(field, key, text);
                showTotal();
                return;
            }
            refuse(key, std::nullopt);
            showField(field, key, text);
            edit(id, [&](VizuAtlasAction& a) {
                a.count = *value;
                return true;
            });
        });
        line->addWidget(row.count);
        line->addStretch(1);
        column->addLayout(line);
    }
    if (action.isOther()) {
        row.label = new QLineEdit(row.box);
        row.label->setObjectName("atlas-route-act-label");
        row.label->setPlaceholderText(routeText("ACT_OTHER"));
        connect(row.label, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            // The name is cut in whole graphemes, so a composed character is not split. The field
            // may hold more while it has the focus; showRow() puts the cut name in its place at a
            // later present().
            std::string cut = ostrakel::firstGraphemes(text.toStdString(), maxActionLabel);
            edit(id, [&](VizuAtlasAction& a) {
                // Moving the text out is sound because edit() calls the change at most once.
                a.label = std::move(cut);
                return true;
            });
        });
        column->addWidget(row.label);
    }
    return row;
}

void AtlasRouteActionsStep::showRow(Row& row, const VizuAtlasAction& action, std::size_t index) {
    row.box->setObjectName(QStringLiteral("atlas-route-act-%1").arg(index));
    row.title->setText(q(AtlasRouteActionText::title(action)));
    if (row.place) {
        row.place->setText(
            QStringLiteral("· ") +
            q(Routes::text("IN_SECTION", Routes::sectionName(synced_, action.section))) +
            QStringLiteral(", ") + routeText(action.leg == "out" ? "ACT_LEG_OUT" : "ACT_LEG_IN"));
    }
    if (row.move) {
        const auto estimate = Routes::moveMinutes(action, estimates_);
        QString text = routeText("ACT_MOVE_TIME");
        if (estimate) {
            text += QStringLiteral(" · ") + routeText("ACT_MOVE_ESTIMATE") + " " +
                    q(one(*estimate)) + " " + routeText("ACT_MIN");
        }
        row.move->setText(text);
    }
    if (row.minutes) {
        showField(row.minutes, fieldKey(action.id, "min"),
                  action.minutes ? q(one(*action.minutes)) : QString());
    }
    if (row.count) {
        // An action without a count of its own shows the standard number. That number is not
        // stored until the user types in the field.
        const auto shown = action.count.value_or(Routes::actionStandard().cookiesPerJunction);
        showField(row.count, fieldKey(action.id, "count"), QString::number(shown));
    }
    if (row.label && !row.label->hasFocus() && row.label->text() != q(action.label)) {
        row.label->setText(q(action.label));
    }
    const std::size_t count = synced_.actions ? synced_.actions->size() : 0;
    if (row.up) {
        row.up->setEnabled(index > 0);
        // Rows are reused, so each call would otherwise add one more handler: after three calls a
        // single click would swap three times. Reconnecting also gives the handler the current
        // index.
        disconnect(row.up, &QToolButton::clicked, this, nullptr);
        connect(row.up, &QToolButton::clicked, this, [this, index] { swap(index, index - 1); });
    }
    if (row.down) {
        row.down->setEnabled(index + 1 < count);
        disconnect(row.down, &QToolButton::clicked, this, nullptr);
        connect(row.down, &QToolButton::clicked, this, [this, index] { swap(index, index + 1); });
    }
}

// Works on a copy and hands it over only if the change returns true. It stops at the first action
// with the id; an unknown id or a missing list does nothing.
void AtlasRouteActionsStep::edit(const std::string& id,
                                 const std::function<bool(VizuAtlasAction&)>& change) {
    if (!synced_.actions) {
        return;
    }
    auto next = synced_;
    for (auto& a : *next.actions) {
        if (a.id == id) {
            if (change(a)) {
                hand(std::move(next));
            }
            return;
        }
    }
}

void AtlasRouteActionsStep::swap(std::size_t index, std::size_t other) {
    // Also catches the upward move of the first row: index 0 minus 1 wraps to the largest
    // std::size_t and fails the bound.
    if (!synced_.actions || index >= synced_.actions->size() || other >= synced_.actions->size()) {
        return;
    }
    auto next = synced_;
    std::swap((*next.actions)[index], (*next.actions)[other]);
    hand(std::move(next));
}

// The single way out for changes. It leaves synced_ untouched, and since the callers pass a
// separate copy, the callback may call present() at once and replace synced_ during the call.
void AtlasRouteActionsStep::hand(ostrakel::VizuAtlasRoute route) {
    if (set_) {
        set_(std::move(route));
    }
}

} // namespace trevanor
