// The Tab order of a part built after its neighbours: the keys reach it where it lies.
#include "trevanor/controls/tab_chain.hpp"

#include <QList>
#include <QWidget>

namespace trevanor::TabChain {

namespace {

bool tabbed(const QWidget* w) {
    // A part that hands its focus on (a spin box's own line) is reached through its owner.
    return (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr;
}

bool inside(const QWidget* root, const QWidget* w) {
    return w == root || root->isAncestorOf(w);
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

} // namespace trevanor::TabChain
