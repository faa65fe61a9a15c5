// The one-time introduction to cave profiles: what the cave planner is and is not.
#include "trevanor/cave/place/vizu_intro_sheet.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Rebuild::q;

constexpr int titleText = 1969;
constexpr int bodyText = 1880;
constexpr int betaText = 1970;
constexpr int understoodText = 1971;
constexpr int sheetWidth = 460;
constexpr int margin = 22;

} // namespace

VizuIntroSheet::VizuIntroSheet(Store& store, QWidget* parent) : QDialog(parent), store_(store) {
    setObjectName("vizuIntro");
    setWindowTitle(q(ostrakel::I18n::text(titleText)));
    // Only the button closes the sheet: no close box.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(14);
    auto* title = new QLabel(q(ostrakel::I18n::text(titleText)), this);
    title->setObjectName("vizuIntro.title");
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* body = new QLabel(q(ostrakel::I18n::text(bodyText)), this);
    body->setObjectName("vizuIntro.body");
    body->setWordWrap(true);
    column->addWidget(body);
    auto* beta = new SeverityLine(q(ostrakel::I18n::text(betaText)),
                                  ostrakel::WarningSeverity::warning, false, this);
    beta->setObjectName("vizuIntro.beta");
    column->addWidget(beta);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* understood = new QPushButton(q(ostrakel::I18n::text(understoodText)), this);
    understood->setObjectName("vizuIntro.ok");
    understood->setDefault(true);
    understood->setAutoDefault(true);
    row->addWidget(understood);
    column->addLayout(row);
    connect(understood, &QPushButton::clicked, this, [this] {
        store_.defaults().setBool("vizuProfileIntroSeen", true);
        store_.caves().setVizuIntroVisible(false);
        accept();
    });
}

void VizuIntroSheet::reject() {
    // Escape and the window manager's close do not dismiss it.
}

} // namespace trevanor
