// Every screen family of the main window, opened as a diver reaches it, and what it shows.
#pragma once

#include "trevanor/nav/app_section.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace trevanor::tests {

struct ScreenFamily {
    const char* name;
    std::function<void(Navigation&)> open;
};

/// The panes and section pages a diver reaches from the sidebar and the menus.
inline std::vector<ScreenFamily> screenFamilies() {
    const auto pane = [](MacPane p) { return [p](Navigation& nav) { nav.setPane(p); }; };
    const auto section = [](AppSection s) { return [s](Navigation& nav) { nav.setSection(s); }; };
    return {
        {"guided planner", pane(MacPane::plan())},
        {"home", pane(MacPane::home())},
        {"technical planner", section(AppSection::ocTech)},
        {"rebreather planner", section(AppSection::ccr)},
        {"recreational planner", section(AppSection::noDeco)},
        {"saved plans", section(AppSection::plans)},
        {"log", section(AppSection::log)},
        {"import", section(AppSection::importDives)},
        {"sites", section(AppSection::sites)},
        {"tools", section(AppSection::tools)},
        {"profile", section(AppSection::profile)},
        {"settings", section(AppSection::settings)},
        {"team", section(AppSection::team)},
        {"gas set", section(AppSection::gasSet)},
        {"trips", section(AppSection::trips)},
        {"caves", section(AppSection::caves)},
    };
}

/// One text a person can read, and the widget that shows it.
struct ShownText {
    QString text;
    QWidget* widget;
};

/// The texts of the visible labels, buttons, fields, boxes, group titles and item views under
/// `root`, each once.
inline std::vector<ShownText> shownTexts(QWidget* root) {
    std::vector<ShownText> out;
    const auto add = [&](const QString& text, QWidget* widget) {
        if (!text.trimmed().isEmpty()) {
            out.push_back({text, widget});
        }
    };
    for (auto* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root->window()) || !widget->isVisible()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(label->text(), label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(button->text(), button);
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            add(field->text(), field);
            add(field->placeholderText(), field);
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            add(box->currentText(), box);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(group->title(), group);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            if (auto* model = view->model()) {
                for (int r = 0; r < std::min(model->rowCount(), 50); ++r) {
                    for (int c = 0; c < model->columnCount(); ++c) {
                        add(model->index(r, c).data().toString(), view);
                    }
                }
                for (int c = 0; c < model->columnCount(); ++c) {
                    add(model->headerData(c, Qt::Horizontal).toString(), view);
                }
            }
        }
    }
    return out;
}

/// Opens `family` in `window` and lets its page settle.
inline void openFamily(MainWindow& window, const ScreenFamily& family) {
    window.navigate(family.open);
    QTRY_VERIFY(window.currentPage() != nullptr && window.currentPage()->isVisible());
}

/// A name for failure messages: the family, the widget's object name and the text.
inline QString where(const ScreenFamily& family, const ShownText& shown) {
    return QString::fromLatin1(family.name) + QStringLiteral(" / ") + shown.widget->objectName() +
           QStringLiteral(": ") + shown.text;
}

} // namespace trevanor::tests
