// The editor of one section of an atlas route.
#include "trevanor/atlas/atlas_section_editor.hpp"

#include "trevanor/atlas/atlas_labeled.hpp"
#include "trevanor/atlas/atlas_origin_picker.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_number.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/atlas/atlas_segments.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::VizuAtlasCurrent;
using ostrakel::VizuAtlasLine;
using ostrakel::VizuAtlasSection;
using ostrakel::VizuPointKind;
using ostrakel::VizuValueOrigin;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Builds the form for one route section and turns each user edit into a whole new route. A handler
// passes its change through upd or straight to hand, which gives the resulting route to the host's
// callback; route_ itself stays as it was until the host answers with setRoute. That call copies
// the route, refreshes the controls and renames them after the section's position. Handlers of the
// plain Qt inputs listen to signals that only the user can cause, so a refresh does not start
// another edit.
QLineEdit* textField(const QString& title, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setPlaceholderText(title);
    e->setAccessibleName(title);
    return e;
}

/// Sets the text unless it is already shown, so the cursor stays where the diver types.
void showText(QLineEdit* edit, const std::string& text) {
    // Setting the text anew would move the cursor to the end, so equal text is left alone.
    // Otherwise the old position is kept but held within the new length: a cursor at 7 in a text
    // cut to 4 characters ends at 4. QLineEdit::setText does not emit textEdited, so nothing is
    // sent back to the host.
    const QString wanted = q(text);
    if (edit->text() != wanted) {
        const int cursor = edit->cursorPosition();
        edit->setText(wanted);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(wanted.size())));
    }
}

// Selects by the stored enum value, not by position. A value that no item carries makes findData
// return -1, which leaves the box with nothing selected. The blocker silences currentIndexChanged
// during the refresh.
void selectData(QComboBox* box, int value) {
    const int at = box->findData(value);
    if (box->currentIndex() != at) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(at);
    }
}

// Gives the segment value for a kind, or nothing for entry and target, which have no segment; the
// row then shows no choice instead of a wrong one. With no default branch the compiler can warn
// when an enumerator is added.
std::optional<int> kindValue(VizuPointKind kind) {
    switch (kind) {
    case VizuPointKind::point:
    case VizuPointKind::restriction:
    case VizuPointKind::sump:
        return static_cast<int>(kind);
    case VizuPointKind::entry:
    case VizuPointKind::target:
        return std::nullopt;
    }
    return std::nullopt;
}

// Unknown and demo origins have no segment of their own, so they light none until the user picks
// one.
std::optional<int> labelOriginValue(VizuValueOrigin origin) {
    switch (origin) {
    case VizuValueOrigin::source:
    case VizuValueOrigin::user:
        return static_cast<int>(origin);
    case VizuValueOrigin::unknown:
    case VizuValueOrigin::demo:
        return std::nullopt;
    }
    return std::nullopt;
}

// The source option needs a plan, except when the label already has that origin: without this
// exception the current choice would have no segment to light. With no plan, a user origin gives
// one option and a source origin gives two.
std::vector<AtlasSegments::Option> labelOrigins(VizuValueOrigin origin, bool hasPlan) {
    std::vector<AtlasSegments::Option> out;
    if (hasPlan || origin == VizuValueOrigin::source) {
        out.emplace_back(routeText("ORIGIN_SOURCE"), static_cast<int>(VizuValueOrigin::source));
    }
    out.emplace_back(routeText("ORIGIN_USER"), static_cast<int>(VizuValueOrigin::user));
    return out;
}

QWidget* pickerRow(const QString& title, QComboBox* box, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, row);
    layout->addWidget(label);
    // The box arrives without a parent; from here the row owns it and deletes it.
    box->setParent(row);
    box->setAccessibleName(title);
    layout->addWidget(box, 1);
    return row;
}

} // namespace

// The index must name an existing section: at() throws for a bad one before any control is
// created, and a negative index becomes a huge unsigned number and throws too. The section's id is
// taken once and kept, because the index changes when sections move while the id keys the raw
// texts in fields_.
AtlasSectionEditor::AtlasSectionEditor(const ostrakel::VizuAtlasRoute& route, std::int64_t index,
                                       bool hasPlan,
                                       std::function<void(ostrakel::VizuAtlasRoute)> set,
                                       AtlasRouteBadFields* fields, QWidget* parent)
    : QWidget(parent), route_(route), index_(index), hasPlan_(hasPlan),
      sectionId_(route.sections.at(static_cast<std::size_t>(index)).id), set_(std::move(set)),
      fields_(fields) {
    const VizuAtlasSection& s = section();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    label_ = textField(routeText("TO_LABEL"), this);
    label_->setText(q(s.toLabel));
    connect(label_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The limit counts graphemes, so a letter with its combining accents is not split. Text
        // beyond the limit vanishes from the field when the host shows the route again, since
        // showText then finds a difference.
        std::string cut = ostrakel::firstGraphemes(text.toStdString(), Routes::maxLabel);
        upd([&](VizuAtlasSection& x) { x.toLabel = std::move(cut); });
    });
    column->addWidget(new AtlasLabeled(routeText("TO_LABEL"), label_, this));

    labelOrigin_ = new AtlasSegments(labelOrigins(s.toLabelOrigin, hasPlan_),
                                     labelOriginValue(s.toLabelOrigin), this);
    labelOrigin_->setAccessibleName(routeText("ORIGIN"));
    connect(labelOrigin_, &AtlasSegments::picked, this, [this](int value) {
        upd([&](VizuAtlasSection& x) { x.toLabelOrigin = static_cast<VizuValueOrigin>(value); });
    });
    column->addWidget(new AtlasLabeled(routeText("ORIGIN"), labelOrigin_, this));

    // Keys in the shared bad-field store are the section id, a slash and a word: a section "s1"
    // uses "s1/len" and "s1/depth". They hold no position, so they survive a move, and the slash
    // lets remove clear them all by prefix.
    const std::string stem = sectionId_ + "/";
    // Captures by reference, including the local stem, so this helper may be called only while the
    // constructor runs. The onChange handed to it outlives the constructor and must capture just
    // this.
    const auto number = [&](const char* label, std::optional<double> value,
                            std::optional<ostrakel::UnitQuantity> quantity,
                            std::optional<QString> unit, const char* word, bool (*accepts)(double),
                            std::function<void(std::optional<double>)> onChange) {
        return new AtlasRouteNumber(
            {routeText(label), value, quantity, std::move(unit), QString(), stem + word, accepts},
            fields_, std::move(onChange), this);
    };
    // Length is given the depth quantity, so both fields follow the same unit. The new value is
    // joined with the origin read from section() at the time of the edit, not the one from
    // construction, or an origin picked in between would be lost.
    length_ = number("LENGTH", s.lengthM, ostrakel::UnitQuantity::depth, std::nullopt, "len",
                     &Routes::lengthInBounds, [this](std::optional<double> v) {
                         hand(Routes::setLength(route_, index_, v, section().lengthOrigin));
                     });
    column->addWidget(length_);
    auto* hint = new QLabel(routeText("LENGTH_HINT"), this);
    TextStyles::note(hint);
    column->addWidget(hint);
    lengthOrigin_ = new AtlasOriginPicker(
        s.lengthM, s.lengthOrigin, hasPlan_, QString(),
        [this](VizuValueOrigin o) {
            // The mirror of the length field: a new origin goes out with the length the route
            // holds now.
            hand(Routes::setLength(route_, index_, section().lengthM, o));
        },
        this);
    column->addWidget(lengthOrigin_);
    depth_ = number("DEPTH", s.depthM, ostrakel::UnitQuantity::depth, std::nullopt, "depth",
                    &Routes::depthInBounds, [this](std::optional<double> v) {
                        hand(Routes::setDepth(route_, index_, v, section().depthOrigin));
                    });
    column->addWidget(depth_);
    depthOrigin_ = new AtlasOriginPicker(
        s.depthM, s.depthOrigin, hasPlan_, QString(),
        [this](VizuValueOrigin o) { hand(Routes::setDepth(route_, index_, section().depthM, o)); },
        this);
    column->addWidget(depthOrigin_);

    // Just three kinds can be chosen here; entry and target points are left without a lit segment
    // by kindValue.
    kind_ = new AtlasSegments(
        {{routeText("KIND_POINT"), static_cast<int>(VizuPointKind::point)},
         {routeText("KIND_RESTRICTION"), static_cast<int>(VizuPointKind::restriction)},
         {routeText("KIND_SUMP"), static_cast<int>(VizuPointKind::sump)}},
        kindValue(s.kind), this);
    kind_->setAccessibleName(routeText("KIND"));
    connect(kind_, &AtlasSegments::picked, this, [this](int value) {
        upd([&](VizuAtlasSection& x) { x.kind = static_cast<VizuPointKind>(value); });
    });
    column->addWidget(new AtlasLabeled(routeText("KIND"), kind_, this));

    junction_ = new QCheckBox(routeText("JUNCTION"), this);
    junction_->setChecked(s.junction);
    // The clicked signal comes from the user alone, while toggled would also fire on the
    // setChecked in setRoute and send a needless edit to the host.
    connect(junction_, &QCheckBox::clicked, this,
            [this](bool on) { upd([&](VizuAtlasSection& x) { x.junction = on; }); });
    column->addWidget(junction_);
    branch_ = textField(routeText("BRANCH"), this);
    branch_->setText(q(s.branch));
    connect(branch_, &QLineEdit::textEdited, this, [this](const QString& text) {
        std::string cut = ostrakel::firstGraphemes(text.toStdString(), Routes::maxBranch);
        upd([&](VizuAtlasSection& x) { x.branch = std::move(cut); });
    });
    branchRow_ = new AtlasLabeled(routeText("BRANCH"), branch_, this);
    column->addWidget(branchRow_);

    moreToggle_ = new QToolButton(this);
    moreToggle_->setText(routeText("MORE"));
    moreToggle_->setCheckable(true);
    moreToggle_->setAutoRaise(true);
    moreToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Unlike clicked, toggled also fires on setChecked, which is why setMore blocks the button's
    // signals when it sets the state itself.
    connect(moreToggle_, &QToolButton::toggled, this, &AtlasSectionEditor::setMore);
    column->addWidget(moreToggle_, 0, Qt::AlignLeft);
    moreBody_ = new QWidget(this);
    auto* more = new QVBoxLayout(moreBody_);
    more->setContentsMargins(16, 0, 0, 0);
    more->setSpacing(6);
    // The detail controls are children of moreBody_, so hiding that one widget folds them all. The
    // speed field still reports to the same store as length and depth, folded or not.
    speed_ = new AtlasRouteNumber(
        {routeText("SPEED"), s.speedMpm, ostrakel::UnitQuantity::speed, std::nullopt, QString(),
         stem + "speed", &Routes::speedInBounds},
        fields_,
        [this](std::optional<double> v) { upd([&](VizuAtlasSection& x) { x.speedMpm = v; }); },
        moreBody_);
    more->addWidget(speed_);
    current_ = new QComboBox;
    current_->addItem(routeText("CUR_UNKNOWN"), static_cast<int>(VizuAtlasCurrent::unknown));
    current_->addItem(routeText("CUR_NONE"), static_cast<int>(VizuAtlasCurrent::none));
    current_->addItem(routeText("CUR_PRESENT"), static_cast<int>(VizuAtlasCurrent::present));
    selectData(current_, static_cast<int>(s.current));
    // The signal carries the item's position, so the enum value is read from the item data; the
    // order of the items can change without changing what is stored.
    connect(current_, &QComboBox::activated, this, [this](int at) {
        const auto value = static_cast<VizuAtlasCurrent>(current_->itemData(at).toInt());
        upd([&](VizuAtlasSection& x) { x.current = value; });
    });
    more->addWidget(pickerRow(routeText("CURRENT"), current_, moreBody_));
    inFactor_ = new AtlasRouteNumber(
        {routeText("FACTOR_IN"), s.inFactor, std::nullopt, QStringLiteral("×"), QString(),
         stem + "in", &Routes::factorInBounds},
        fields_,
        [this](std::optional<double> v) { upd([&](VizuAtlasSection& x) { x.inFactor = v; }); },
        moreBody_);
    more->addWidget(inFactor_);
    outFactor_ = new AtlasRouteNumber(
        {routeText("FACTOR_OUT"), s.outFactor, std::nullopt, QStringLiteral("×"), QString(),
         stem + "out", &Routes::factorInBounds},
        fields_,
        [this](std::optional<double> v) { upd([&](VizuAtlasSection& x) { x.outFactor = v; }); },
        moreBody_);
    more->addWidget(outFactor_);
    line_ = new QComboBox;
    // The pairs hold plain string pointers and enum values, so they share one type and can stand
    // in a single braced list. Each name stays beside its value.
    for (const auto& [name, value] :
         {std::pair{"LINE_UNKNOWN", VizuAtlasLine::unknown},
          std::pair{"LINE_CONTINUOUS", VizuAtlasLine::continuous},
          std::pair{"LINE_JUMP", VizuAtlasLine::jump}, std::pair{"LINE_GAP", VizuAtlasLine::gap},
          std::pair{"LINE_NONE", VizuAtlasLine::none}}) {
        line_->addItem(routeText(name), static_cast<int>(value));
    }
    selectData(line_, static_cast<int>(s.line));
    connect(line_, &QComboBox::activated, this, [this](int at) {
        const auto value = static_cast<VizuAtlasLine>(line_->itemData(at).toInt());
        upd([&](VizuAtlasSection& x) { x.line = value; });
    });
    more->addWidget(pickerRow(routeText("LINE"), line_, moreBody_));
    note_ = textField(routeText("NOTE"), moreBody_);
    note_->setText(q(s.note));
    connect(note_, &QLineEdit::textEdited, this, [this](const QString& text) {
        std::string cut = ostrakel::firstGraphemes(text.toStdString(), Routes::maxText);
        upd([&](VizuAtlasSection& x) { x.note = std::move(cut); });
    });
    more->addWidget(new AtlasLabeled(routeText("NOTE"), note_, moreBody_));
    column->addWidget(moreBody_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    // No range check is made in the handlers of the two move buttons. They rely on setRoute hiding
    // the button whose target would lie outside the list.
    up_ = new QPushButton(routeText("UP"), this);
    up_->setFlat(true);
    connect(up_, &QPushButton::clicked, this,
            [this] { hand(Routes::moveSection(route_, index_, index_ - 1)); });
    down_ = new QPushButton(routeText("DOWN"), this);
    down_->setFlat(true);
    connect(down_, &QPushButton::clicked, this,
            [this] { hand(Routes::moveSection(route_, index_, index_ + 1)); });
    remove_ = new QPushButton(routeText("REMOVE"), this);
    remove_->setFlat(true);
    QPalette red = remove_->palette();
    red.setColor(QPalette::ButtonText, QColor(0xc6, 0x28, 0x28));
    remove_->setPalette(red);
    connect(remove_, &QPushButton::clicked, this, &AtlasSectionEditor::remove);
    buttons->addWidget(up_);
    buttons->addWidget(down_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // An invalid speed or factor is never left hidden inside the folded group.
    bool open = false;
    // The store may be absent or already destroyed, hence the test. Only the three words of the
    // folded group are looked up; a bad length or depth is visible anyway. This happens once, so
    // later refreshes leave the group as the user set it.
    if (fields_) {
        for (const char* word : {"speed", "in", "out"}) {
            if (fields_->find(stem + word)) {
                open = true;
                break;
            }
        }
    }
    // Needed even when the group stays folded: the toggle starts unchecked, so no signal would
    // come to set the arrow and hide the body.
    setMore(open);
    // Completes the construction: the branch row's visibility, the move buttons and the object
    // names are set nowhere else.
    setRoute(route, index, hasPlan);
}

// The reference points into route_ and is good only until setRoute replaces it, so handlers call
// this afresh rather than keep the result.
const VizuAtlasSection& AtlasSectionEditor::section() const {
    return route_.sections.at(static_cast<std::size_t>(index_));
}

void AtlasSectionEditor::setRoute(const ostrakel::VizuAtlasRoute& route, std::int64_t index,
                                  bool hasPlan) {
    // The copies come first, because section() reads route_ and index_ and everything below is
    // drawn from it. The number fields get no new value here and keep the text being typed.
    route_ = route;
    index_ = index;
    hasPlan_ = hasPlan;
    const VizuAtlasSection& s = section();
    showText(label_, s.toLabel);
    labelOrigin_->setOptions(labelOrigins(s.toLabelOrigin, hasPlan_),
                             labelOriginValue(s.toLabelOrigin));
    lengthOrigin_->setState(s.lengthM, s.lengthOrigin, hasPlan_);
    depthOrigin_->setState(s.depthM, s.depthOrigin, hasPlan_);
    kind_->setSelection(kindValue(s.kind));
    junction_->setChecked(s.junction);
    // Switched off, the branch is kept and shows again when switched on.
    branchRow_->setVisible(s.junction);
    showText(branch_, s.branch);
    selectData(current_, static_cast<int>(s.current));
    selectData(line_, static_cast<int>(s.line));
    showText(note_, s.note);
    // Made signed to compare with the signed index. With three sections, index 0 shows only the
    // down button, 1 shows both and 2 only the up button; a lone section shows neither.
    const auto count = static_cast<std::int64_t>(route_.sections.size());
    up_->setVisible(index_ >= 1);
    down_->setVisible(index_ < count - 1);
    rename();
}

// Names follow the position, unlike the store's keys, so they must be given again after each move.
// For a segmented row setId also renames its buttons, giving names such as
// "atlas-route-kind-2.<value>" for the section at index 2.
void AtlasSectionEditor::rename() {
    const QString n = QString::number(index_);
    setObjectName("atlas-route-editor-" + n);
    label_->setObjectName("atlas-route-label-" + n);
    labelOrigin_->setId("atlas-route-label-origin-" + n);
    length_->setId("atlas-route-length-" + n);
    lengthOrigin_->setId("atlas-route-length-origin-" + n);
    depth_->setId("atlas-route-depth-" + n);
    depthOrigin_->setId("atlas-route-depth-origin-" + n);
    kind_->setId("atlas-route-kind-" + n);
    junction_->setObjectName("atlas-route-junction-" + n);
    branch_->setObjectName("atlas-route-branch-" + n);
    moreToggle_->setObjectName("atlas-route-more-" + n);
    speed_->setId("atlas-route-speed-" + n);
    inFactor_->setId("atlas-route-in-" + n);
    outFactor_->setId("atlas-route-out-" + n);
    current_->setObjectName("atlas-route-current-" + n);
    line_->setObjectName("atlas-route-line-" + n);
    note_->setObjectName("atlas-route-note-" + n);
    up_->setObjectName("atlas-route-up-" + n);
    down_->setObjectName("atlas-route-down-" + n);
    remove_->setObjectName("atlas-route-remove-" + n);
}

// Applies a change to one section and sends the result on. The callers' lambdas refer to local
// variables and some move from them, so a change must run during this call and at most once.
void AtlasSectionEditor::upd(const std::function<void(VizuAtlasSection&)>& change) {
    hand(Routes::updateSection(route_, index_, change));
}

// Takes the route by value, so the host may call setRoute from inside the callback and overwrite
// route_ without touching what was handed over. With no callback the edit is dropped.
void AtlasSectionEditor::hand(ostrakel::VizuAtlasRoute route) {
    if (set_) {
        set_(std::move(route));
    }
}

void AtlasSectionEditor::remove() {
    // A raw text left behind would keep blocking the calculation.
    if (fields_) {
        // Done before the host hears of the removal, as it may then discard this editor. The slash
        // closes the id: "s1/" does not match "s10/len".
        fields_->removePrefix(sectionId_ + "/");
    }
    hand(Routes::removeSection(route_, index_));
}

// Serves both the user's toggle and the constructor. After a click the button already has the
// wanted state and only the arrow and body change; otherwise it is set silently, so this method is
// not entered a second time.
void AtlasSectionEditor::setMore(bool open) {
    more_ = open;
    if (moreToggle_->isChecked() != open) {
        const QSignalBlocker quiet(moreToggle_);
        moreToggle_->setChecked(open);
    }
    moreToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    moreBody_->setVisible(open);
}

} // namespace trevanor
