// The cave board's maps panel: which maps show, the aim cursor and every edit behind a click.
#include "trevanor/cave/board/vizu_board_maps.hpp"

#include "trevanor/cave/board/vizu_board.hpp"
#include "trevanor/cave/board/vizu_map_legend.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_cursor.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::UnitQuantity;
namespace Units = ostrakel::Units;

// Reach of a tap in drawing units. Edits that work in the map's own coordinates need it divided by
// the frame's horizontal scale: with sx = 4 a reach of 28 becomes 7.
constexpr double pickPoints = 28;
// End of the depth slider's travel. A deeper cursor keeps its real depth in the read-out while the
// slider rests at this end.
constexpr double mapMaxDepthM = 300;
// Keeps a slider's tenths well inside an int.
constexpr double mapMaxDistanceM = 1'000'000;

// Sliders hold whole numbers, so metres travel through them in tenths: 12.34 becomes 123, and the
// handlers divide by 10 again. Clamping comes before rounding, so a negative value gives 0 and a
// huge one 10,000,000 instead of overflowing.
int tenths(double value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0, mapMaxDistanceM) * 10));
}

// Serves the distance as well as the depth of the read-out, so both appear in the depth unit with
// one decimal.
QString mapDepthText(double metres) {
    return QString::fromStdString(
        ostrakel::I18n::decimal(Units::display(metres, UnitQuantity::depth), ostrakel::Digits(1)) +
        " " + Units::label(UnitQuantity::depth));
}

} // namespace

// Builds the widgets once; afterwards refresh() shows, hides and feeds them from data_ and ui_. A
// click changes either the shared board state or, through apply(), the plan, and the new look
// comes back through refresh() or setData(). `ui` is kept by reference and must outlive this
// widget. Members are initialised in the order the header declares them, and several take an
// earlier one as parent, so a parent such as cursorBlock_ has to stay declared before its
// children.
VizuBoardMaps::VizuBoardMaps(VizuBoardData data, VizuBoardUI& ui, VizuBoardMode mode,
                             VizuBoardActions actions, QString viewKey, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), ui_(ui), mode_(mode), actions_(std::move(actions)),
      viewKey_(std::move(viewKey)), switch_(new QWidget(this)),
      switchGroup_(new QButtonGroup(this)), cursorBlock_(new QWidget(this)),
      cursorValues_(new QLabel(cursorBlock_)), distance_(new QSlider(Qt::Horizontal, cursorBlock_)),
      depth_(new QSlider(Qt::Horizontal, cursorBlock_)), area_(new QWidget(this)),
      areaLayout_(new QBoxLayout(QBoxLayout::LeftToRight, area_)), planBox_(new QWidget(area_)),
      sectionBox_(new QWidget(area_)), plan_(nullptr), section_(nullptr),
      addAtCursor_(new QPushButton(ResultWidgets::text(2712), this)), legendBox_(nullptr) {
    setObjectName("vizu.board");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    switch_->setObjectName("vizu.map.switch");
    auto* switchRow = new QHBoxLayout(switch_);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(0);
    const QString planWord = ResultWidgets::text(2731);
    const QString sectionWord = ResultWidgets::text(2732);
    const QString words[] = {planWord, sectionWord, planWord + " + " + sectionWord};
    // The button ids are the values of mapMode: 0 plan, 1 section, 2 both.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(words[i], switch_);
        button->setObjectName(QString("vizu.map.switch.%1").arg(i));
        button->setCheckable(true);
        switchGroup_->addButton(button, i);
        switchRow->addWidget(button);
    }
    switchRow->addStretch(1);
    // idClicked answers a user's click and not setChecked(), so refresh() can tick the button of
    // the current mode without writing the mode back.
    connect(switchGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { ui_.change([id](VizuBoardUI::Fields& f) { f.mapMode = id; }); });
    column->addWidget(switch_, 0, Qt::AlignHCenter);

    auto* cursorColumn = new QVBoxLayout(cursorBlock_);
    cursorColumn->setContentsMargins(0, 0, 0, 0);
    cursorColumn->setSpacing(2);
    cursorValues_->setObjectName("vizu.cursor.values");
    cursorValues_->setFont(ResultWidgets::monospaced(cursorValues_->font()));
    cursorColumn->addWidget(cursorValues_);
    auto* sliders = new QHBoxLayout();
    distance_->setObjectName("vizu.cursor.distance");
    depth_->setObjectName("vizu.cursor.depth");
    distance_->setAccessibleName(ResultWidgets::text(2077));
    depth_->setAccessibleName(ResultWidgets::text(2078));
    // The depth range is fixed at 0 to 3000 tenths; the distance range depends on the plan and is
    // set in refresh().
    depth_->setRange(0, tenths(mapMaxDepthM));
    sliders->addWidget(distance_);
    sliders->addWidget(depth_);
    cursorColumn->addLayout(sliders);
    // Moves the cursor along the path to the chosen distance and keeps its depth. refresh() sets
    // the range and value of this slider, which fires the same signal; without the refreshing_
    // check the value rounded to tenths would be written back over the exact cursor.
    connect(distance_, &QSlider::valueChanged, this, [this](int value) {
        const auto c = cursor();
        if (refreshing_ || !c) {
            return;
        }
        const auto moved = ostrakel::VizuCursor::section(ostrakel::VizuCursor::path(data_.vizu), c,
                                                         value / 10.0, c->depthM);
        ui_.change([&](VizuBoardUI::Fields& f) {
            // With no map recorded as the one being aimed on, inputsOf() lets both maps centre on
            // the moved cursor.
            f.cursorView.reset();
            f.cursor = moved;
        });
    });
    // Changes the depth of a copy of the cursor and leaves its place on the line alone: slider
    // value 125 gives 12.5 m.
    connect(depth_, &QSlider::valueChanged, this, [this](int value) {
        auto c = cursor();
        if (refreshing_ || !c) {
            return;
        }
        c->depthM = value / 10.0;
        ui_.change([&](VizuBoardUI::Fields& f) {
            f.cursorView.reset();
            f.cursor = c;
        });
    });
    column->addWidget(cursorBlock_);

    area_->setObjectName("vizu.map.area");
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    areaLayout_->setSpacing(8);
    planBox_->setObjectName("vizu.map.plan");
    sectionBox_->setObjectName("vizu.map.section");
    // The plan is added first, so it stands on the left, or on top when the maps are stacked.
    // Equal stretch gives both the same share of the area.
    for (const bool section : {false, true}) {
        auto* box = section ? sectionBox_ : planBox_;
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* canvas = makeCanvas(section);
        inside->addWidget(canvas);
        (section ? section_ : plan_) = canvas;
        areaLayout_->addWidget(box, 1);
    }
    column->addWidget(area_, 1);

    addAtCursor_->setObjectName("vizu.cursor.add");
    addAtCursor_->setDefault(true);
    // The transform captures a copy of the position, so it stays valid if the host keeps it after
    // the cursor or this board's data has changed.
    connect(addAtCursor_, &QPushButton::clicked, this, [this] {
        if (const auto c = cursor(); c && mode_ == VizuBoardMode::edit) {
            const auto at = *c;
            apply([at](const ostrakel::PlanInput& input) {
                return ostrakel::VizuCursor::add(input, at);
            });
        }
    });
    column->addWidget(addAtCursor_);

    legendBox_ = new QVBoxLayout();
    legendBox_->setSpacing(0);
    column->addLayout(legendBox_);

    // Changes made by this board, its canvases or another user of the same state arrive here
    // alike.
    connect(&ui_, &VizuBoardUI::changed, this, &VizuBoardMaps::refresh);
    // Passes a copy, since setData() moves its argument into data_. This call lays the first
    // legend and feeds the canvases for the first time.
    setData(data_);
}

// Gives each map its own entry in the shared views, so zooming one leaves the other alone: a view
// key of "a" yields "a:p" and "a:s".
QString VizuBoardMaps::mapKey(bool section) const {
    return viewKey_ + (section ? ":s" : ":p");
}

// Wires one canvas to the board. The callbacks read data_, mode_ and ui_ through `this` when they
// run, so a new plan needs no new canvases; the view key is copied because it stays the same.
VizuMapCanvas* VizuBoardMaps::makeCanvas(bool section) {
    VizuMapCanvas::Callbacks cb;
    const std::string key = mapKey(section).toStdString();
    // Nothing stored means that the canvas falls back to the fitted view.
    cb.readXform = [this, key]() -> std::optional<VizuXform> {
        const auto& views = ui_.fields().views;
        if (const auto it = views.find(key); it != views.end()) {
            return it->second;
        }
        return std::nullopt;
    };
    // No transform erases the entry, which returns the map to the fitted view.
    cb.writeXform = [this, key](const std::optional<VizuXform>& xform) {
        ui_.change([&](VizuBoardUI::Fields& f) {
            if (xform) {
                f.views[key] = *xform;
            } else {
                f.views.erase(key);
            }
        });
    };
    // onPick_ is looked up at each selection, so setOnPick() takes effect although the canvases
    // already exist.
    cb.onSelect = [this](std::optional<int> index) {
        if (onPick_) {
            onPick_(index);
        } else {
            VizuBoard::pick(index, ui_, actions_);
        }
    };
    cb.onCalibTap = [this, section](double x, double y) {
        VizuBoard::calibTap(section, x, y, data_, ui_, actions_.backdrops.get());
    };
    // Adds a point where an empty spot was tapped. The section hands over its geometry and the raw
    // drawing position. The plan accepts taps just for a drawn line and converts the position
    // itself; for other plans a tap there adds nothing.
    cb.onTapEmpty = [this, section](double x, double y) {
        const auto& geo = section ? data_.views.sectionGeo : data_.views.planGeo;
        if (mode_ != VizuBoardMode::edit || !geo) {
            return;
        }
        if (section) {
            const auto g = *geo;
            apply([g, x, y](const ostrakel::PlanInput& input) {
                return ostrakel::VizuHit::tapSection(input, g, x, y, pickPoints);
            });
        } else if (ostrakel::VizuFree::isDrawn(data_.vizu)) {
            // Has a value here, because the geometry worldOf() needs was checked above.
            const auto w = worldOf(false, x, y);
            // The absolute value keeps the reach positive on a frame whose horizontal scale is
            // negative.
            const double radius = pickPoints / std::fabs(geo->frame.sx);
            apply([w, radius](const ostrakel::PlanInput& input) {
                return ostrakel::VizuFree::addAt(input, w->x(), w->y(), radius);
            });
        }
    };
    cb.onDragEnd = [this, section](int index, double x, double y) {
        const auto& geo = section ? data_.views.sectionGeo : data_.views.planGeo;
        if (mode_ != VizuBoardMode::edit || !geo) {
            return;
        }
        // The geometry is copied into the transform, as applying the edit may replace data_ and
        // the geometry with it.
        const auto g = *geo;
        apply([g, section, index, x, y](const ostrakel::PlanInput& input) {
            return section ? ostrakel::VizuHit::dragSection(input, g, index, x, y, true)
                           : ostrakel::VizuHit::dragPlan(input, g, index, x, y);
        });
    };
    // Adds at the cursor if there is one, and cursor() falls back to the end of the line. The
    // given centre (x, y) therefore matters just for a line without vertices, where the map
    // decides how the centre becomes a point.
    cb.onAddAtCenter = [this, section](double x, double y) {
        const auto& geo = section ? data_.views.sectionGeo : data_.views.planGeo;
        if (mode_ != VizuBoardMode::edit || !geo) {
            return;
        }
        if (const auto c = cursor()) {
            const auto at = *c;
            apply([at](const ostrakel::PlanInput& input) {
                return ostrakel::VizuCursor::add(input, at);
            });
            return;
        }
        const auto w = *worldOf(section, x, y);
        if (section) {
            apply([w](const ostrakel::PlanInput& input) {
                // A centre above the surface is taken as depth 0: a world y of -1.5 adds the point
                // at 0 m.
                return ostrakel::VizuHit::addAtDistance(input, w.x(), std::max(w.y(), 0.0));
            });
        } else if (ostrakel::VizuFree::isDrawn(data_.vizu)) {
            const double radius = pickPoints / std::fabs(geo->frame.sx);
            apply([w, radius](const ostrakel::PlanInput& input) {
                return ostrakel::VizuFree::addAt(input, w.x(), w.y(), radius);
            });
        } else if (data_.vizu.nav) {
            // On a plan that isn't drawn the centre is turned into a distance along the navigation
            // path, and the point is added there without a given depth. If no distance is found,
            // nothing is added.
            if (const auto d =
                    ostrakel::VizuHit::distanceOnPath(data_.vizu.nav->path, w.x(), w.y())) {
                const double at = *d;
                apply([at](const ostrakel::PlanInput& input) {
                    return ostrakel::VizuHit::addAtDistance(input, at, std::nullopt);
                });
            }
        }
    };
    cb.onAimMove = [this, section](double x, double y) { moveCursor(section, x, y); };
    auto* canvas = new VizuMapCanvas(std::move(cb), this);
    canvas->setObjectName(section ? "vizu.canvas.section" : "vizu.canvas.plan");
    return canvas;
}

// A host that gave no edit function gets a board whose edits do nothing.
void VizuBoardMaps::apply(const VizuBoardActions::Transform& edit) {
    if (actions_.edit) {
        actions_.edit(edit);
    }
}

// Turns a drawing position into map coordinates: x and y on the plan, distance and depth on the
// section. None if that map has no geometry.
std::optional<QPointF> VizuBoardMaps::worldOf(bool section, double x, double y) const {
    const auto& geo = section ? data_.views.sectionGeo : data_.views.planGeo;
    if (!geo) {
        return std::nullopt;
    }
    return QPointF(geo->frame.invX(x), geo->frame.invY(y));
}

// Moves the aim cursor to a drawing position of one map. The section sets distance and depth from
// it; the plan sets the place and keeps the current depth, or 0 without a cursor.
void VizuBoardMaps::moveCursor(bool section, double x, double y) {
    const auto w = worldOf(section, x, y);
    if (!w) {
        return;
    }
    const auto& geo = section ? data_.views.sectionGeo : data_.views.planGeo;
    const auto path = ostrakel::VizuCursor::path(data_.vizu);
    const auto c = cursor();
    std::optional<ostrakel::VizuCursor::Position> moved;
    if (section) {
        moved = ostrakel::VizuCursor::section(path, c, w->x(), w->y());
    } else {
        moved = ostrakel::VizuCursor::plan(path, w->x(), w->y(), c ? c->depthM : 0,
                                           pickPoints / std::fabs(geo->frame.sx));
    }
    ui_.change([&](VizuBoardUI::Fields& f) {
        // Records which map is being panned. inputsOf() then stops that map from centring on the
        // cursor, which would fight the user's hand, while the other map follows.
        f.cursorView = section;
        f.cursor = moved;
    });
}

// The fallback is worked out anew on each call and not stored, so it follows the end of the line
// as the plan grows until the cursor is first moved.
std::optional<ostrakel::VizuCursor::Position> VizuBoardMaps::cursor() const {
    if (ui_.fields().cursor) {
        return ui_.fields().cursor;
    }
    const auto path = ostrakel::VizuCursor::path(data_.vizu);
    if (path.empty()) {
        return std::nullopt;
    }
    const auto& last = path.back();
    return ostrakel::VizuCursor::Position{last.x, last.y, last.distanceM, last.depthM};
}

// Entry i belongs to point i, and the canvas looks names up by point index; leaving a point out
// would shift the names after it.
std::vector<QString> VizuBoardMaps::pointLabels() const {
    std::vector<QString> out;
    const auto& points = data_.vizu.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::string line = data_.vizu.pointName(static_cast<std::ptrdiff_t>(i));
        line += ", ";
        line += ostrakel::VizuFormat::metres(points[i].distanceM);
        line += ", ";
        line += Units::number(points[i].depthM, UnitQuantity::depth);
        line += " ";
        line += Units::label(UnitQuantity::depth);
        QString text = QString::fromStdString(line);
        if (const auto mark = marks_.find(static_cast<int>(i)); mark != marks_.end()) {
            text += ", " + mark->second;
        }
        out.push_back(text);
    }
    return out;
}

void VizuBoardMaps::setData(VizuBoardData data) {
    data_ = std::move(data);
    // The old legend is deleted later from the event loop, and the QPointer clears itself when
    // that happens.
    if (legend_) {
        legend_->deleteLater();
    }
    if (!data_.views.legend.empty()) {
        legend_ = new VizuMapLegend(data_.views.legend, this);
        legendBox_->addWidget(legend_, 0, Qt::AlignHCenter);
    }
    refresh();
}

void VizuBoardMaps::setOnPick(std::function<void(std::optional<int>)> onPick) {
    onPick_ = std::move(onPick);
}

void VizuBoardMaps::setMenu(VizuMapCanvas::Menu menu) {
    menu_ = std::move(menu);
    // A new version number makes inputsOf() hand the menu over once, even if the map that shows it
    // stays the same.
    ++menuVersion_;
    refresh();
}

void VizuBoardMaps::setCorner(std::function<QWidget*(QWidget*)> corner) {
    corner_ = std::move(corner);
    // Forgetting which map holds the corner makes the next refresh() build it with the new
    // function.
    cornerOn_.reset();
    refresh();
}

void VizuBoardMaps::setMarks(std::map<int, QString> marks) {
    marks_ = std::move(marks);
    refresh();
}

void VizuBoardMaps::setDescribe(Describe describe) {
    describe_ = std::move(describe);
    refresh();
}

// Hands one canvas everything it draws. `primary` marks the map that carries the point menu,
// `first` the one that carries the corner view; with both maps shown these are the section and the
// plan.
void VizuBoardMaps::inputsOf(bool section, bool primary, bool first) {
    auto* canvas = section ? section_ : plan_;
    const auto& f = ui_.fields();
    const auto& drawing = section ? data_.views.section : data_.views.plan;
    VizuMapCanvas::Inputs in;
    in.drawing = drawing.value_or(ostrakel::VizuDraw::Drawing{});
    in.geo = section ? data_.views.sectionGeo : data_.views.planGeo;
    const auto count = static_cast<int>(data_.vizu.points.size());
    // The selection lives in the shared state and may point past the end of a plan that has since
    // lost points, so such an index is dropped: with 3 points, 0 to 2 pass.
    if (f.selected && *f.selected >= 0 && *f.selected < count) {
        in.selected = f.selected;
    }
    in.aim = mode_ == VizuBoardMode::edit && f.aim;
    in.mode = mode_;
    in.backdrop = section ? f.sectionBackdrop : f.planBackdrop;
    in.calibrating = f.calib && f.calib->section == section;
    in.resetKey = f.resetKey;
    if (const auto c = cursor(); c && in.geo) {
        const auto& fr = in.geo->frame;
        // The cursor is one position seen two ways: distance against depth on the section, x
        // against y on the plan.
        in.cursorDrawing = section ? QPointF(fr.x(c->distanceM), fr.y(c->depthM))
                                   : QPointF(fr.x(c->x), fr.y(c->y));
    }
    // In mode 2 the button below the maps takes over, so the canvas's own button is held back.
    in.showAddButton = f.mapMode != 2;
    in.followCursor = !f.cursorView || *f.cursorView != section;
    in.pointNames = pointLabels();
    in.marks = marks_;
    {
        const auto& points = data_.vizu.points;
        const QString name =
            points.empty() ? QString()
                           : QString::fromStdString(data_.vizu.pointName(data_.vizu.lastIndex()));
        const QString distance =
            points.empty()
                ? QString()
                : QString::fromStdString(ostrakel::VizuFormat::metres(points.back().distanceM));
        in.description =
            describe_
                ? describe_(count, name, distance)
                : QString::fromStdString(VizuUxText::text(
                      "MAP_DESC", std::int64_t(count), name.toStdString(), distance.toStdString()));
    }
    canvas->setInputs(std::move(in));
    // A menu rebuilt on every change of the board would lose what is being typed into it.
    const int wanted = primary ? menuVersion_ : 0;
    // Both entries start at 0 and a map that isn't primary wants 0, so a map gets a menu when it
    // becomes primary or the version rises, and an empty one when it loses that role.
    if (menuGiven_[section ? 1 : 0] != wanted) {
        menuGiven_[section ? 1 : 0] = wanted;
        canvas->setMenu(primary ? menu_ : VizuMapCanvas::Menu{});
    }
    // True also while no map holds the corner. The other map gives up its view before a new one is
    // built for this canvas.
    if (first && corner_ && cornerOn_ != section) {
        cornerOn_ = section;
        (section ? plan_ : section_)->setCorner(nullptr);
        canvas->setCorner(corner_(canvas));
    } else if (!first && cornerOn_ == section) {
        canvas->setCorner(nullptr);
        cornerOn_.reset();
    }
}

void VizuBoardMaps::refresh() {
    // Setting sliders and inputs below can change the shared state and call this again. The inner
    // call returns at once, which prevents endless recursion and keeps the slider handlers quiet.
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    const auto& f = ui_.fields();
    const bool hasPlan = data_.views.plan.has_value();
    const bool hasSection = data_.views.section.has_value();
    const bool both = hasPlan && hasSection;
    switch_->setVisible(both);
    if (auto* b = switchGroup_->button(std::clamp(f.mapMode, 0, 2))) {
        b->setChecked(true);
    }

    const auto c = cursor();
    const bool aiming = mode_ == VizuBoardMode::edit && f.aim && c;
    cursorBlock_->setVisible(aiming);
    if (aiming) {
        cursorValues_->setText(ResultWidgets::text(2077) + ": " + mapDepthText(c->distanceM) +
                               QString::fromUtf8(" \u00B7 ") + ResultWidgets::text(2078) + ": " +
                               mapDepthText(c->depthM));
        const double target = data_.vizu.points.empty() ? 0 : data_.vizu.target().distanceM;
        // The range reaches 100 m past the target, covers the cursor and is at least 100 m. With a
        // target of 250 m and a cursor at 400 m it ends at 400; a shorter range would pull the
        // slider back from the cursor.
        const double top = std::max({std::isfinite(target) ? target + 100 : 100,
                                     std::isfinite(c->distanceM) ? c->distanceM : 0, 100.0});
        // The range has to be set before the value, because a slider clamps its value to the range
        // it has at that moment.
        distance_->setRange(0, tenths(top));
        distance_->setValue(tenths(c->distanceM));
        depth_->setValue(tenths(std::min(c->depthM, mapMaxDepthM)));
    }

    const bool showBoth = f.mapMode == 2 && both;
    // The stored mode counts just when both maps exist. With one map that one is shown: a plan
    // alone appears even in mode 1 or 2, a section alone even in mode 0.
    const bool onlySection = !showBoth && ((both && f.mapMode == 1) || (!hasPlan && hasSection));
    planBox_->setVisible(hasPlan && !onlySection);
    sectionBox_->setVisible(hasSection && (showBoth || onlySection));
    if (showBoth) {
        inputsOf(false, false, true);
        inputsOf(true, true, false);
    } else if (onlySection) {
        inputsOf(true, true, true);
    } else if (hasPlan) {
        inputsOf(false, true, true);
    }
    addAtCursor_->setVisible(mode_ == VizuBoardMode::edit && f.mapMode == 2 && f.aim && c);
    arrange();
    refreshing_ = false;
}

void VizuBoardMaps::arrange() {
    // From 600 wide the maps stand side by side; at 599 they are stacked.
    areaLayout_->setDirection(width() >= 600 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void VizuBoardMaps::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

} // namespace trevanor
