// A step page's surroundings over a real state on a temporary folder: the pane's shared state,
// the guided model, and lookups of rows and markers by their names.
#pragma once

#include "tests/trevanor/guided/summary_fixture.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/tree/step_row.hpp"
#include "trevanor/guided/tree/step_tree_page.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

namespace trevanor::tests {

struct TreeWorld {
    LocaleGuard locale;
    Folders folders;
    Session session{folders};
    std::vector<AppSection> went;
    PlanTabContext ctx{*session.store, [this](AppSection s) { went.push_back(s); }};

    TreeWorld() { ostrakel::I18n::setLanguage("en"); }
    ostrakel::DuzeduridViewModel& vm() { return ctx.vm(); }
    ostrakel::ModeTree tree(ostrakel::ProvMode mode) { return vm().tree(mode); }
    /// Depth and time answered and confirmed, the model open at the next step.
    void answerDt(ostrakel::ProvMode mode, double depth = 30, double time = 25) {
        vm().selectMode(mode);
        vm().edit(mode, ostrakel::ProvNode::dt, [=](ostrakel::TreeAnswers a) {
            a.depth = depth;
            a.time = time;
            return a;
        });
        vm().next(mode);
    }
};

inline QString raw(ostrakel::ProvNode node) {
    return QString::fromUtf8(std::string(ostrakel::rawValue(node)).c_str());
}

/// The steps the page lists, in its order, read from its widgets.
inline std::vector<ostrakel::ProvNode> listed(StepTreePage& page) {
    std::vector<std::pair<int, ostrakel::ProvNode>> found;
    for (auto* row : page.findChildren<StepRow*>()) {
        if (!row->objectName().isEmpty() && row->isVisibleTo(&page)) {
            found.emplace_back(row->mapTo(&page, QPoint(0, 0)).y(), row->node());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<ostrakel::ProvNode> out;
    for (const auto& [y, node] : found) {
        out.push_back(node);
    }
    return out;
}

inline QString tone(StepTreePage& page, ostrakel::ProvNode node) {
    auto* marker = page.findChild<QWidget*>("plan.marker." + raw(node));
    return marker ? marker->property("tone").toString() : QStringLiteral("missing");
}

template <class W> W* shown(QWidget& root, const QString& name) {
    for (auto* w : root.findChildren<W*>(name)) {
        if (w->isVisibleTo(&root)) {
            return w;
        }
    }
    return nullptr;
}

/// Events until the page has no redraw waiting, nor one posted meanwhile; fails the test when
/// that never comes.
inline void settle(StepTreePage& page) {
    QVERIFY(waitFor([&] {
        if (page.redrawPending()) {
            return false;
        }
        QCoreApplication::processEvents();
        return !page.redrawPending();
    }));
}

/// The mode's page, shown and drawn.
inline std::unique_ptr<StepTreePage> openPage(TreeWorld& world, ostrakel::ProvMode mode) {
    auto page = std::make_unique<StepTreePage>(world.ctx, mode);
    page->resize(700, 1400);
    page->show();
    settle(*page);
    return page;
}

/// Clicks the visible, enabled button `name`; fails the test when there is none.
inline void press(QWidget& root, const QString& name) {
    auto* button = shown<QAbstractButton>(root, name);
    QVERIFY2(button && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace trevanor::tests
