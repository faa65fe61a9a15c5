// Helpers for controls that rebuild their rows from the state.
#include "trevanor/controls/rebuild.hpp"

#include "trevanor/controls/tab_chain.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace trevanor::Rebuild {

namespace {

/// How long a rebuilt part may take to show its rows before the focus is given up.
constexpr int restoreWindowMs = 1000;
constexpr int eagerAttempts = 8;

/// One level between an owner and the control that had the focus: the widget's name, its class
/// and how many siblings of the same name and class stand before it, so that rows built alike
/// (one per cylinder, one per point) are told apart.
struct Step {
    QString name;
    QByteArray type;
    int ordinal = 0;
};

/// Where a control stands: below the owner of the rows rebuilt, by its path, or outside them.
struct Place {
    std::vector<Step> path;
    QPointer<QWidget> outside;
};

/// The control that had the focus, and the ones Tab reaches after it, in case it is gone from
/// the rows built anew.
struct Focused {
    std::vector<Place> places;
    bool any() const { return !places.empty(); }
};

/// Put away on purpose (hidden by a call), unlike a row not shown yet.
bool putAway(const QWidget* widget) {
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

std::vector<QWidget*> alike(QWidget* parent, const QString& name, const QByteArray& type) {
    std::vector<QWidget*> found;
    for (QWidget* child : parent->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
        if (!putAway(child) && !child->isWindow() && type == child->metaObject()->className()) {
            found.push_back(child);
        }
    }
    return found;
}

std::vector<Step> pathBelow(QWidget* owner, QWidget* control) {
    std::vector<Step> path;
    for (QWidget* at = control; at != owner; at = at->parentWidget()) {
        QWidget* parent = at->parentWidget();
        if (parent == nullptr) {
            return {};
        }
        const QByteArray type = at->metaObject()->className();
        const auto siblings = alike(parent, at->objectName(), type);
        const auto place = std::find(siblings.begin(), siblings.end(), at);
        path.push_back({at->objectName(), type,
                        static_cast<int>(std::max<std::ptrdiff_t>(0, place - siblings.begin()))});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool takesFocus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

bool tabStop(const QWidget* widget) {
    return takesFocus(widget) && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           widget->focusProxy() == nullptr;
}

/// The control at `path` among the rows built anew, if it can take the focus; else the one
/// control of its name.
QWidget* find(QWidget* owner, const std::vector<Step>& path) {
    QWidget* at = owner;
    for (const Step& step : path) {
        const auto siblings = alike(at, step.name, step.type);
        if (siblings.empty()) {
            at = nullptr;
            break;
        }
        if (step.ordinal >= std::ssize(siblings)) {
            at = nullptr;
            break;
        }
        at = siblings[static_cast<std::size_t>(step.ordinal)];
    }
    if (at != nullptr && at != owner && takesFocus(at)) {
        return at;
    }
    // Built another way, the control is found by its name, if no other control bears it.
    const QString& name = path.back().name;
    if (name.isEmpty()) {
        return nullptr;
    }
    QWidget* named = nullptr;
    for (QWidget* candidate : owner->findChildren<QWidget*>(name)) {
        if (takesFocus(candidate)) {
            if (named != nullptr) {
                return nullptr;
            }
            named = candidate;
        }
    }
    return named;
}

QWidget* find(QWidget* owner, const Place& place) {
    if (!place.path.empty()) {
        return find(owner, place.path);
    }
    return place.outside && takesFocus(place.outside) ? place.outside.data() : nullptr;
}

/// Controls after the focus that Tab would reach, should the focused one not come back.
constexpr int followersKept = 4;

/// Takes the keyboard focus off a control inside `widget` without handing it on: hiding a
/// focused control passes the focus to the next one, and the page's scroll area runs to it.
Focused releaseFocus(QWidget* owner, QWidget* widget) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || owner == nullptr || !(focus == widget || widget->isAncestorOf(focus)) ||
        !owner->isAncestorOf(focus)) {
        return {};
    }
    Focused focused;
    focused.places.push_back({pathBelow(owner, focus), {}});
    int kept = 0;
    for (QWidget* at = focus->nextInFocusChain();
         at != nullptr && at != focus && kept < followersKept && at != focus->window();
         at = at->nextInFocusChain()) {
        if (!tabStop(at)) {
            continue;
        }
        if (owner->isAncestorOf(at)) {
            focused.places.push_back({pathBelow(owner, at), {}});
        } else {
            focused.places.push_back({{}, at});
        }
        ++kept;
    }
    focus->clearFocus();
    return focused;
}

/// Gives the focus back to the control that had it once the rows are built again, however many
/// turns of the event loop that takes (a part may build them on a later turn); when the rows
/// are back without it, to the next control Tab reaches. Unless the diver has put the focus
/// elsewhere meanwhile: a focus the window hands out on being activated again is not the
/// diver's, it lands on the window's first control.
class FocusReturn : public QObject {
public:
    FocusReturn(QWidget* owner, QLayout* rows, Focused focused)
        : QObject(owner), owner_(owner), rows_(rows), focused_(std::move(focused)) {
        qApp->installEventFilter(this);
        clock_.start();
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &FocusReturn::attempt);
        timer_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !placing_) {
            chosenElsewhere_ =
                static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    /// Some row built anew is on screen.
    bool rowsBack() const {
        if (!rows_) {
            return true;
        }
        for (int i = 0; i < rows_->count(); ++i) {
            const QWidget* row = rows_->itemAt(i)->widget();
            if (row != nullptr && row->isVisible()) {
                return true;
            }
        }
        return false;
    }

    void attempt() {
        // The first turns come at once; a part slower to build is asked less often.
        if (++attempts_ == eagerAttempts) {
            timer_.setInterval(15);
        }
        if (chosenElsewhere_ || clock_.elapsed() > restoreWindowMs) {
            finish(nullptr);
            return;
        }
        if (QWidget* control = find(owner_, focused_.places.front())) {
            finish(control);
            return;
        }
        // The rows stood on screen for a whole turn without the control: it is gone.
        if (rowsBack() && ++turnsBack_ > 1) {
            for (std::size_t i = 1; i < focused_.places.size(); ++i) {
                if (QWidget* control = find(owner_, focused_.places[i])) {
                    finish(control);
                    return;
                }
            }
            finish(nullptr);
        }
    }

    void finish(QWidget* control) {
        timer_.stop();
        if (control != nullptr) {
            placing_ = true;
            control->setFocus(Qt::OtherFocusReason);
            placing_ = false;
        }
        deleteLater();
    }

    QWidget* owner_;
    QPointer<QLayout> rows_;
    Focused focused_;
    QTimer timer_;
    QElapsedTimer clock_;
    int turnsBack_ = 0;
    int attempts_ = 0;
    bool chosenElsewhere_ = false;
    bool placing_ = false;
};

void restoreFocus(QWidget* owner, QLayout* rows, Focused focused) {
    if (owner == nullptr || !focused.any() || focused.places.front().path.empty()) {
        return;
    }
    new FocusReturn(owner, rows, std::move(focused));
}

void retire(QWidget* owner, QWidget* widget, Focused& focused) {
    Focused released = releaseFocus(owner, widget);
    if (released.any()) {
        focused = std::move(released);
    }
    TabChain::leaving(widget);
    widget->hide();
    widget->deleteLater();
}

} // namespace

void clear(QLayout* layout) {
    Focused focused;
    QWidget* owner = layout->parentWidget();
    // Where the focus stood is read while every row still stands: a row put away already would
    // count one fewer before it.
    for (int i = 0; i < layout->count() && !focused.any(); ++i) {
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            focused = releaseFocus(owner, widget);
        }
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            retire(owner, widget, focused);
        }
        delete item;
    }
    restoreFocus(owner, layout, std::move(focused));
    // The new rows are made after every other control of the window, so Tab would reach them
    // last: once built, they take their place on screen in the order of the keys.
    TabChain::placeSoon(layout);
}

QVBoxLayout* freshContent(QWidget* owner, QVBoxLayout* outer, QWidget*& content) {
    if (content) {
        Focused focused;
        retire(owner, content, focused);
        restoreFocus(owner, outer, std::move(focused));
    }
    content = new QWidget(owner);
    outer->addWidget(content);
    TabChain::placeSoon(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

} // namespace trevanor::Rebuild
