// The Tab order of a part built after its neighbours: the keys reach it where it lies.
#include "trevanor/controls/tab_chain.hpp"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace trevanor::TabChain {

namespace {

constexpr const char* leavingMark = "trevanor.tabChain.leaving";

bool tabbed(const QWidget* w) {
    // A part that hands its focus on (a spin box's own line) is reached through its owner.
    return (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr;
}

bool inside(const QWidget* root, const QWidget* w) {
    return w == root || root->isAncestorOf(w);
}

bool gone(const QWidget* w) {
    return w->property(leavingMark).toBool();
}

/// Hidden on purpose, itself or a box around it below `window`; a part not shown yet is not.
bool putAway(const QWidget* w, const QWidget* window) {
    for (; w != nullptr && w != window; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return true;
        }
    }
    return false;
}

/// The widgets `layout` holds, in the order they stand: a grid or a form row by row, a box
/// from its start; nested layouts are opened where they lie.
void laidOut(QLayout* layout, QList<QWidget*>& out) {
    struct Placed {
        int row;
        int column;
        QLayoutItem* item;
    };
    std::vector<Placed> items;
    const auto* grid = qobject_cast<QGridLayout*>(layout);
    const auto* form = qobject_cast<QFormLayout*>(layout);
    const auto* box = qobject_cast<QBoxLayout*>(layout);
    const bool backwards = box != nullptr && (box->direction() == QBoxLayout::RightToLeft ||
                                              box->direction() == QBoxLayout::BottomToTop);
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0;
        int column = backwards ? -i : i;
        if (grid != nullptr) {
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
        } else if (form != nullptr) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            column = static_cast<int>(role);
        }
        items.push_back({row, column, layout->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Placed& placed : items) {
        if (placed.item == nullptr) {
            continue;
        }
        if (QWidget* widget = placed.item->widget()) {
            out << widget;
        } else if (QLayout* inner = placed.item->layout()) {
            laidOut(inner, out);
        }
    }
}

/// A window's widgets in the order they stand on screen, each before what it holds (widgets on
/// their way out and child windows left aside), with where each one's own widgets end.
struct Standing {
    std::vector<QWidget*> order;
    std::vector<int> end;
    QHash<const QWidget*, int> at;

    explicit Standing(QWidget* window) { visit(window); }

    void visit(QWidget* widget) {
        const int i = static_cast<int>(order.size());
        order.push_back(widget);
        end.push_back(i + 1);
        at.insert(widget, i);
        QList<QWidget*> kids;
        if (const auto* split = qobject_cast<const QSplitter*>(widget)) {
            // A splitter holds its sides in its own order, not in the order it was given them.
            for (int side = 0; side < split->count(); ++side) {
                kids << split->widget(side);
            }
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            // Its tabs stand above the pages they open, whatever order it made them in.
            kids << tabs->tabBar();
        } else if (QLayout* layout = widget->layout()) {
            laidOut(layout, kids);
        }
        const QSet<QWidget*> placed(kids.begin(), kids.end());
        // Children no layout holds (a scroll area's page, a floating part) come after.
        for (QObject* child : widget->children()) {
            auto* kid = qobject_cast<QWidget*>(child);
            if (kid != nullptr && !placed.contains(kid)) {
                kids << kid;
            }
        }
        for (QWidget* kid : kids) {
            if (kid->parentWidget() == widget && !kid->isWindow() && !gone(kid) &&
                !at.contains(kid)) {
                visit(kid);
            }
        }
        end[static_cast<std::size_t>(i)] = static_cast<int>(order.size());
    }
};

bool takesTab(const QList<QWidget*>& part) {
    return std::any_of(part.begin(), part.end(), [](const QWidget* w) {
        if (tabbed(w)) {
            return true;
        }
        const auto inner = w->findChildren<QWidget*>();
        return std::any_of(inner.begin(), inner.end(), [](const QWidget* c) { return tabbed(c); });
    });
}

void placeAmong(const QList<QWidget*>& part, QWidget* holder, QWidget* after = nullptr) {
    if (holder == nullptr || !takesTab(part)) {
        return;
    }
    QWidget* window = holder->window();
    const Standing standing(window);
    std::vector<bool> own(standing.order.size(), false);
    int first = -1;
    for (const QWidget* member : part) {
        const auto found = standing.at.constFind(member);
        if (found == standing.at.cend()) {
            continue;
        }
        first = first < 0 ? *found : std::min(first, *found);
        for (int j = *found; j < standing.end[static_cast<std::size_t>(*found)]; ++j) {
            own[static_cast<std::size_t>(j)] = true;
        }
    }
    if (first < 0) {
        return;
    }
    // A control put out of sight may stand anywhere in the chain (nothing reaches it), so
    // only one the window shows can say where the part goes.
    const auto neighbour = [&](const QWidget* w) {
        const auto found = standing.at.constFind(w);
        return found != standing.at.cend() && !own[static_cast<std::size_t>(*found)] && tabbed(w) &&
               !putAway(w, window);
    };
    // The nearest column around the part that holds another control decides: the part comes
    // after the last control above it there or, leading the column, just before its first.
    QWidget* anchor = after;
    for (QWidget* scope = after != nullptr ? nullptr : holder; scope != nullptr;
         scope = scope->isWindow() ? nullptr : scope->parentWidget()) {
        const auto found = standing.at.constFind(scope);
        if (found == standing.at.cend()) {
            return;
        }
        const int from = *found;
        const int to = standing.end[static_cast<std::size_t>(from)];
        for (int j = first - 1; j >= from && anchor == nullptr; --j) {
            if (neighbour(standing.order[static_cast<std::size_t>(j)])) {
                anchor = standing.order[static_cast<std::size_t>(j)];
            }
        }
        if (anchor != nullptr) {
            // Controls out of sight between it and the part that already follow it in the
            // chain are in their place: the part comes after them.
            const int above = standing.at.value(anchor);
            for (QWidget* w = anchor->nextInFocusChain(); w != anchor; w = w->nextInFocusChain()) {
                if (!tabbed(w)) {
                    continue;
                }
                const auto at = standing.at.constFind(w);
                if (at == standing.at.cend() || *at <= above || *at >= first ||
                    own[static_cast<std::size_t>(*at)]) {
                    break;
                }
                anchor = w;
            }
            break;
        }
        const bool followed =
            std::any_of(standing.order.begin() + first, standing.order.begin() + to,
                        [&](const QWidget* w) { return neighbour(w); });
        if (!followed) {
            continue;
        }
        QWidget* lead = nullptr;
        for (QWidget* w = window->nextInFocusChain(); w != window && lead == nullptr;
             w = w->nextInFocusChain()) {
            if (neighbour(w) && inside(scope, w)) {
                lead = w;
            }
        }
        for (QWidget* w = lead ? lead->previousInFocusChain() : nullptr;
             w != nullptr && w != lead && anchor == nullptr; w = w->previousInFocusChain()) {
            if (neighbour(w)) {
                anchor = w;
            }
        }
        // A column built anew as well may not be in its place yet: when the key before its
        // first control stands below the part, the column around it decides instead.
        if (anchor != nullptr && standing.at.value(anchor, -1) > first) {
            anchor = nullptr;
            continue;
        }
        break;
    }
    if (anchor == nullptr) {
        return;
    }
    // Inside the part too the keys go as the controls stand, whatever order made them. A
    // scroll area keeps its place: the keys go to the controls on its page, not to the frame.
    QList<QWidget*> chain;
    for (std::size_t j = static_cast<std::size_t>(first); j < standing.order.size(); ++j) {
        if (own[j] && tabbed(standing.order[j]) &&
            qobject_cast<const QScrollArea*>(standing.order[j]) == nullptr) {
            chain << standing.order[j];
        }
    }
    for (QWidget* w : chain) {
        QWidget::setTabOrder(anchor, w);
        anchor = w;
    }
}

QList<QWidget*> rowsOf(QLayout* rows) {
    QList<QWidget*> all;
    laidOut(rows, all);
    QList<QWidget*> out;
    for (QWidget* w : all) {
        if (!gone(w) && w->parentWidget() == rows->parentWidget()) {
            out << w;
        }
    }
    return out;
}

} // namespace

void follow(QWidget* before, QWidget* root) {
    QList<QWidget*> chain;
    for (QWidget* w = root->nextInFocusChain(); w != root && root->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (tabbed(w)) {
            chain << w;
        }
    }
    for (QWidget* w : chain) {
        QWidget::setTabOrder(before, w);
        before = w;
    }
}

QWidget* before(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!tabbed(w)) {
            continue;
        }
        // Back over the parts that take no Tab, to the first one that does.
        QWidget* prev = w->previousInFocusChain();
        while (prev != w && !tabbed(prev)) {
            prev = prev->previousInFocusChain();
        }
        if (prev != w && !inside(root, prev)) {
            return prev;
        }
    }
    return nullptr;
}

void place(QWidget* part) {
    if (part != nullptr && !gone(part)) {
        placeAmong({part}, part->parentWidget());
    }
}

void place(QWidget* part, QWidget* after) {
    if (part != nullptr && after != nullptr && tabbed(after) && after->window() == part->window()) {
        placeAmong({part}, part->parentWidget(), after);
    }
}

void place(QLayout* rows) {
    if (rows != nullptr && rows->parentWidget() != nullptr) {
        placeAmong(rowsOf(rows), rows->parentWidget());
    }
}

void placeSoon(QWidget* part) {
    QPointer<QWidget> guard(part);
    QTimer::singleShot(0, part, [guard] { place(guard.data()); });
}

void placeSoon(QLayout* rows) {
    QPointer<QLayout> guard(rows);
    QTimer::singleShot(0, rows, [guard] { place(guard.data()); });
}

void leaving(QWidget* widget) {
    widget->setProperty(leavingMark, true);
}

} // namespace trevanor::TabChain
