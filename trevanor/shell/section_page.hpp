// The page of a section or pane whose screen belongs to a later part of the application: it
// names the page and says what it is for.
#pragma once

#include "trevanor/shell/navigation.hpp"

#include <QWidget>

#include <string_view>

namespace trevanor {

class SectionPage : public QWidget {
    Q_OBJECT
public:
    SectionPage(AppSection section, QWidget* parent = nullptr);
    SectionPage(const MacPane& pane, std::string_view language, QWidget* parent = nullptr);

private:
    void build(const QString& id, const QString& icon, const QString& title,
               const QString& subtitle);
};

} // namespace trevanor
