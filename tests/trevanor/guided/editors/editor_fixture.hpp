// A state on a fresh folder with the Plan pane's context, for the step editors: the sections
// the editors ask to open are recorded.
#pragma once

#include "tests/trevanor/guided/guided_fixture.hpp"

#include "trevanor/guided/editors/node_editor.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QLabel>

#include <memory>
#include <vector>

namespace trevanor::tests {

struct EditorBench {
    LocaleGuard locale;
    Folders folders;
    Session session{folders};
    std::vector<AppSection> opened;
    PlanTabContext ctx{*session.store, [this](AppSection s) { opened.push_back(s); }};

    explicit EditorBench(const char* language = "en",
                         ostrakel::UnitSystem units = ostrakel::UnitSystem::metric) {
        ostrakel::I18n::setLanguage(language);
        ostrakel::Units::set(units);
    }
    ostrakel::DuzeduridViewModel& vm() { return session->guided().duzedurid(); }
    ostrakel::TreeAnswers answers(ostrakel::ProvMode mode) { return vm().tree(mode).answers; }
    void edit(ostrakel::ProvMode mode, const ostrakel::AnswerChange& change) {
        vm().edit(mode, ostrakel::ProvNode::dt, change);
    }
    std::unique_ptr<NodeEditor> open(ostrakel::ProvMode mode, ostrakel::ProvNode node) {
        auto editor = std::make_unique<NodeEditor>(ctx, mode, node);
        editor->resize(520, 700);
        editor->show();
        // Typing and focus changes as a diver makes them, in the active window.
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get())) {
            qWarning("the editor window did not become active");
        }
        return editor;
    }
};

/// Shown on the editor's card, not only built.
inline bool visibleIn(QWidget& root, const QString& name) {
    auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

inline QString labelText(QWidget& root, const QString& name) {
    auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace trevanor::tests
