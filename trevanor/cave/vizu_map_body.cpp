// The cave plan's map card and its drawing view.
#include "trevanor/cave/vizu_map_body.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "trevanor/platform/save_place.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/drawing/vizu_draw_render.hpp"
#include "ostrakel/drawing/vizu_draw_svg.hpp"
#include "ostrakel/drawing/vizu_map.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/error.hpp"

#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using namespace ResultWidgets;

namespace {

/// Drawing units are millimetres of the printed page.
constexpr double mmPerInch = 25.4;

} // namespace

VizuDrawingView::VizuDrawingView(ostrakel::VizuDraw::Drawing drawing, bool paper, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)), paper_(paper) {
    setObjectName("vizuDrawing");
    setAccessibleName(QString::fromStdString(drawing_.title));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumWidth(120);
}

double VizuDrawingView::aspect() const {
    const double w = std::isfinite(drawing_.width) ? std::max(1.0, drawing_.width) : 1.0;
    const double h = std::isfinite(drawing_.height) ? std::max(1.0, drawing_.height) : 1.0;
    return w / h;
}

int VizuDrawingView::heightForWidth(int width) const {
    return std::clamp(static_cast<int>(std::lround(width / aspect())), 1, 4000);
}

QSize VizuDrawingView::sizeHint() const {
    return {400, heightForWidth(400)};
}

void VizuDrawingView::paintEvent(QPaintEvent*) {
    const bool dark = !paper_ && SeverityStyle::isDark(palette());
    const double ratio = devicePixelRatioF();
    const int pixels = static_cast<int>(std::lround(width() * ratio));
    if (pixels != cacheWidth_ || dark != cacheDark_) {
        cacheWidth_ = pixels;
        cacheDark_ = dark;
        cache_ = {};
        const double units = std::isfinite(drawing_.width) ? std::max(1.0, drawing_.width) : 1.0;
        const double dpi = pixels * mmPerInch / units;
        if (const auto png = ostrakel::VizuDrawRender::png(drawing_, dpi, dark)) {
            cache_.loadFromData(reinterpret_cast<const uchar*>(png->data()),
                                static_cast<int>(png->size()), "PNG");
        }
    }
    QPainter painter(this);
    if (paper_) {
        painter.fillRect(rect(), Qt::white);
    }
    if (!cache_.isNull()) {
        const QRect target(0, 0, width(), heightForWidth(width()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, cache_);
    }
}

VizuMapBody::VizuMapBody(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result,
                         const std::optional<ostrakel::VizuProfile>& profile, QWidget* parent)
    : QWidget(parent), input_(input), result_(result), profile_(profile),
      planButton_(new QPushButton(text(2238), this)),
      sectionButton_(new QPushButton(text(1676), this)),
      svgButton_(new QPushButton(qs(VizuUxText::text("MAP_SAVE_SVG")), this)),
      pngButton_(new QPushButton(qs(VizuUxText::text("MAP_SAVE_PNG")), this)),
      saved_(new QLabel(this)), outer_(new QVBoxLayout(this)) {
    choosePath = [this](QWidget* owner, bool svg) {
        return QFileDialog::getSaveFileName(
            owner, qs(VizuUxText::text(svg ? "MAP_SAVE_SVG" : "MAP_SAVE_PNG")),
            SavePlace::proposed(qs(proposedFile(svg ? "svg" : "png"))),
            svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)"));
    };
    setObjectName("vizuMapBody");
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(8);
    auto* picker = new QHBoxLayout();
    picker->setSpacing(0);
    auto* group = new QButtonGroup(this);
    for (auto* button : {planButton_, sectionButton_}) {
        button->setCheckable(true);
        group->addButton(button);
        picker->addWidget(button);
    }
    planButton_->setObjectName("vizuMapBody.plan");
    sectionButton_->setObjectName("vizuMapBody.section");
    planButton_->setChecked(true);
    picker->addStretch(1);
    // The core writes both forms; the diver keeps the drawing for a briefing or a logbook.
    svgButton_->setObjectName("vizuMapBody.saveSvg");
    pngButton_->setObjectName("vizuMapBody.savePng");
    picker->addWidget(svgButton_);
    picker->addWidget(pngButton_);
    outer_->addLayout(picker);
    saved_->setObjectName("vizuMapBody.saved");
    saved_->setWordWrap(true);
    saved_->setTextFormat(Qt::PlainText);
    saved_->hide();
    outer_->addWidget(saved_);
    connect(planButton_, &QPushButton::clicked, this, [this] { setShowPlan(true); });
    connect(sectionButton_, &QPushButton::clicked, this, [this] { setShowPlan(false); });
    for (auto [button, svg] : {std::pair{svgButton_, true}, std::pair{pngButton_, false}}) {
        connect(button, &QPushButton::clicked, this, [this, svg = svg] {
            const QString path = choosePath ? choosePath(this, svg) : QString();
            if (!path.isEmpty()) {
                saveShown(path, svg);
            }
        });
    }
    rebuild();
}

void VizuMapBody::say(const QString& text, bool failed) {
    saved_->setText(text);
    QPalette colours = saved_->palette();
    colours.setColor(QPalette::WindowText,
                     failed ? QColor(0xc0, 0x39, 0x2b) : palette().color(QPalette::WindowText));
    saved_->setPalette(colours);
    saved_->show();
}

std::string VizuMapBody::proposedFile(std::string_view extension) const {
    return PlanFileName::proposed(ostrakel::PlanCodes::shownName(input_), extension);
}

bool VizuMapBody::saveShown(const QString& path, bool svg) {
    if (!shown_) {
        say(qs(VizuUxText::text("MAP_SAVE_NONE")), true);
        return false;
    }
    std::optional<std::string> bytes;
    if (svg) {
        bytes = ostrakel::VizuDraw::svg(*shown_, false);
    } else {
        bytes = ostrakel::VizuDrawRender::png(*shown_, 200, false);
    }
    if (!bytes) {
        say(qs(VizuUxText::text("MAP_SAVE_FAILED", "PNG")), true);
        return false;
    }
    try {
        ostrakel::AtomicFile::write(path.toStdString(), *bytes);
    } catch (const std::exception& error) {
        say(qs(VizuUxText::text("MAP_SAVE_FAILED", std::string(error.what()))), true);
        return false;
    }
    say(qs(VizuUxText::text("MAP_SAVED", path.toStdString())), false);
    return true;
}

void VizuMapBody::setShowPlan(bool plan) {
    if (plan == showPlan_) {
        return;
    }
    showPlan_ = plan;
    (plan ? planButton_ : sectionButton_)->setChecked(true);
    rebuild();
}

void VizuMapBody::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(8);
    const auto views = ostrakel::VizuMap::build(input_, result_, profile_ ? &*profile_ : nullptr,
                                                nullptr, std::nullopt, false, false);
    shown_ = showPlan_ ? views.plan : views.section;
    svgButton_->setEnabled(shown_.has_value());
    pngButton_->setEnabled(shown_.has_value());
    if (showPlan_) {
        if (views.plan) {
            column->addWidget(new VizuDrawingView(*views.plan, false, content_));
        } else if (views.noPlan) {
            auto* why = label(qs(*views.noPlan), content_, true);
            why->setObjectName("vizuMapBody.noPlan");
            colour(why, secondary(content_));
            column->addWidget(why);
        }
    } else if (views.section) {
        column->addWidget(new VizuDrawingView(*views.section, false, content_));
    }
    auto* legend = new QWidget(content_);
    legend->setObjectName("vizuMapBody.legend");
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    for (const auto& line : views.legend) {
        lines->addWidget(caption(qs(line), legend));
    }
    column->addWidget(legend);
}

} // namespace trevanor
