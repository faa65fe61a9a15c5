// The cave plan's map card: the plan and section drawings of a calculated plan, one at a time,
// with the map legend.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

/// One vector drawing scaled to the width it is given, keeping its aspect ratio. `paper` draws
/// the light palette on white whatever the appearance; otherwise it follows the appearance.
class VizuDrawingView : public QWidget {
    Q_OBJECT
public:
    VizuDrawingView(ostrakel::VizuDraw::Drawing drawing, bool paper, QWidget* parent = nullptr);

    const ostrakel::VizuDraw::Drawing& drawing() const { return drawing_; }
    /// Width over height, each taken as at least 1.
    double aspect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ostrakel::VizuDraw::Drawing drawing_;
    bool paper_;
    QImage cache_;
    int cacheWidth_ = -1;
    bool cacheDark_ = false;
};

class VizuMapBody : public QWidget {
    Q_OBJECT
public:
    VizuMapBody(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result,
                const std::optional<ostrakel::VizuProfile>& profile, QWidget* parent = nullptr);

    /// True shows the plan view, false the section view; kept while this body lives.
    bool showsPlan() const { return showPlan_; }
    void setShowPlan(bool plan);

    /// Writes the drawing shown (plan or section) as SVG or as a PNG at 200 dots per inch,
    /// replacing the file whole; false, with the reason beside the buttons, when it fails.
    bool saveShown(const QString& path, bool svg);
    /// The file the save buttons propose: the plan's shown name by the rule every output of a
    /// plan proposes its file by.
    std::string proposedFile(std::string_view extension) const;
    /// Asks where to save; replaced in tests.
    std::function<QString(QWidget*, bool svg)> choosePath;

private:
    void rebuild();
    void say(const QString& text, bool failed);

    ostrakel::PlanInput input_;
    ostrakel::Vizu::VizuResult result_;
    std::optional<ostrakel::VizuProfile> profile_;
    bool showPlan_ = true;
    QPushButton* planButton_;
    QPushButton* sectionButton_;
    QPushButton* svgButton_;
    QPushButton* pngButton_;
    QLabel* saved_;
    std::optional<ostrakel::VizuDraw::Drawing> shown_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
