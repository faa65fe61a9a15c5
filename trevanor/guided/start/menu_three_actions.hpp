// The three-action menu: plan, technical and tools pages with the account page.
#pragma once

#include "ostrakel/docs/menu_three_actions.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;
class QScrollArea;

namespace trevanor {

class PlanTabContext;
enum class MenuThreePage;

/// Shows the page the pane's `menuPage` names, and the atlas sheet while `atlasOpen3` is set.
class MenuThreeActions : public QWidget {
    Q_OBJECT
public:
    explicit MenuThreeActions(PlanTabContext& ctx, QWidget* parent = nullptr);

    /// The title of an item in the interface language.
    static QString label(const ostrakel::MenuThreeActions::Item& item);
    /// Its subtitle; empty for most items.
    static QString subtitle(const ostrakel::MenuThreeActions::Item& item);
    /// The symbol name of a target.
    static std::string_view icon(const ostrakel::MenuThreeActions::Target& target);

    /// Carries out what an item leads to.
    void open(const ostrakel::MenuThreeActions::Target& target);

    QDialog* atlasSheet() const { return atlas_; }

private:
    void rebuild();
    void syncAtlas();
    void openManual();
    QWidget* row(const ostrakel::MenuThreeActions::Item& item, QWidget* parent);

    PlanTabContext& ctx_;
    QScrollArea* scroll_;
    ostrakel::MenuThreeActions::Page shown_ = ostrakel::MenuThreeActions::Page::home;
    QPointer<QDialog> atlas_;
    QPointer<QWidget> manual_;
};

} // namespace trevanor
