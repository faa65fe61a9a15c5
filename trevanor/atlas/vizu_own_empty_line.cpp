// Gaps shown while a cave is chosen: no own profile for the site yet, and atlas maps without
// printed depths.
#include "trevanor/atlas/vizu_own_empty_line.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"

#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;

// Builds two small widgets that tell the user what is lacking for the chosen cave and offer a way
// on. The first shows a sentence and one button per usable action, and a click runs the callback
// the host passed in. The second asks VizuPick for maps without depths and lists them under an
// info line, or hides itself when there are none. Both do their work in the constructor and keep
// no data members for it, so what they show is settled when they are built.
VizuOwnEmptyLine::VizuOwnEmptyLine(const QString& importTitle, const QString& drawTitle,
                                   const QString& cardTitle, std::function<void()> onImport,
                                   std::function<void()> onDraw, std::function<void()> onCard,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizuPick.empty");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(VizuPlaceParts::secondary(
        q(ostrakel::VizuPick::text("noOwn", ostrakel::I18n::language())), this));
    auto* buttons = new QWidget(this);
    auto* flow = new FlowLayout(6, 4, buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    // The titles are references to the constructor's parameters and the callbacks are moved in, so
    // this table is valid only while the constructor runs.
    const struct {
        const QString& title;
        const char* name;
        std::function<void()> action;
    } entries[] = {{importTitle, "vizuPick.empty.import", std::move(onImport)},
                   {drawTitle, "vizuPick.empty.draw", std::move(onDraw)},
                   {cardTitle, "vizuPick.empty.card", std::move(onCard)}};
    for (const auto& entry : entries) {
        // A way the application cannot open (no card browser) gets no button.
        if (!entry.action) {
            continue;
        }
        auto* button = new QPushButton(entry.title, buttons);
        button->setObjectName(QString::fromLatin1(entry.name));
        flow->addWidget(button);
        // The lambda copies the callback because the table is gone by the time a click arrives.
        // Using this widget as the connection's context ends the connection when the widget is
        // destroyed.
        connect(button, &QPushButton::clicked, this, [action = entry.action] { action(); });
    }
    column->addWidget(buttons);
}

VizuNoDepthMapNotice::VizuNoDepthMapNotice(const std::string& recordId,
                                           const ostrakel::VizuAtlasBundle& atlas,
                                           const ostrakel::Settings& defaults, QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizuPick.noDepthMapNotice");
    const std::string lang = ostrakel::I18n::language();
    // The lookup runs only while the switch is on; otherwise an empty list leads to the hidden
    // state below. A bundle without plans is passed on as a null pointer.
    const auto maps =
        ostrakel::VizuPick::isOn(defaults)
            ? ostrakel::VizuPick::mapsWithoutDepths(recordId, atlas.plans ? &*atlas.plans : nullptr,
                                                    atlas.table.with(lang))
            : std::vector<ostrakel::VizuAtlasPlanItem>{};
    if (maps.empty()) {
        // Hiding the widget, not just leaving it empty, keeps it from taking up space and spacing
        // in a parent layout.
        setVisible(false);
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* line = new SeverityLine(q(ostrakel::VizuPick::text("noDepthMap", lang)),
                                  ostrakel::WarningSeverity::info, false, this);
    line->setObjectName("vizuPick.noDepthMap");
    column->addWidget(line);
    for (const auto& item : maps) {
        // The landing page decides: a bad landing address is not replaced by the file link.
        const auto address = item.landingUrl ? item.landingUrl : item.directUrl;
        auto* entry =
            VizuPlaceParts::linkOrText(QStringLiteral("\u2022 ") + q(item.title), address, this);
        TextStyles::caption(entry);
        // The map's id in the object name tells the entries apart, since they are otherwise built
        // alike.
        entry->setObjectName(q("vizuPick.noDepthMap-" + item.id));
        column->addWidget(entry);
    }
}

} // namespace trevanor
