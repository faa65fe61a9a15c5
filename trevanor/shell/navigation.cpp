// The main window's sidebar panes, and the rules that move between its sections.
#include "trevanor/shell/navigation.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <utility>

namespace trevanor {

using ostrakel::TextId;

// A name free of language, fit for a key: the window keeps its page marks by it. An old pane takes
// its section's id, so the pages of different sections are told apart.
std::string MacPane::id() const {
    switch (kind) {
    case Kind::plan:
        return "plan";
    case Kind::log:
        return "log";
    case Kind::profile:
        return "profile";
    case Kind::home:
        return "home";
    case Kind::old:
        return std::string(sectionId(section));
    case Kind::atlas:
        return "atlas";
    case Kind::more:
        return "more";
    }
    return {};
}

// The name shown to the diver. An old pane's title comes from sectionTitle(), which takes no
// language argument; home reads the same in both languages.
std::string MacPane::title(std::string_view language) const {
    using ostrakel::ProvL10n::s;
    namespace nav = ostrakel::FourSectionNav;
    switch (kind) {
    case Kind::plan:
        return s("План", "Plan", language);
    case Kind::log:
        return s("Дайвлог", "Dive log", language);
    case Kind::profile:
        return s("Профиль", "Profile", language);
    case Kind::home:
        return "Trevanor";
    case Kind::old:
        return sectionTitle(section);
    case Kind::atlas:
        return nav::title(nav::Section::atlas, language);
    case Kind::more:
        return nav::title(nav::Section::more, language);
    }
    return {};
}

// The title for the window's header. Plan, profile and More give an empty one; More draws its own
// title on its page.
std::string MacPane::headerTitle(std::string_view language, bool ccrPlan) const {
    switch (kind) {
    case Kind::old:
        if (section == AppSection::noDeco) {
            return ostrakel::I18n::text(TextId{70});
        }
        // Both planner sections are titled by the kind of plan, not by the section opened:
        // `ocTech` with `ccrPlan` true gets the title of plannerSection(true).
        if (section == AppSection::ocTech || section == AppSection::ccr) {
            return sectionTitle(plannerSection(ccrPlan));
        }
        return sectionTitle(section);
    case Kind::log:
    case Kind::home:
    case Kind::atlas:
        return title(language);
    case Kind::plan:
    case Kind::profile:
    case Kind::more:
        return {};
    }
    return {};
}

std::string_view MacPane::icon() const {
    switch (kind) {
    case Kind::plan:
        return "document-edit";
    case Kind::log:
        return "accessories-dictionary";
    case Kind::profile:
        return "user-identity";
    case Kind::home:
        return "go-home";
    case Kind::old:
        return sectionIcon(section);
    case Kind::atlas:
        return "folder-remote";
    case Kind::more:
        return "view-more";
    }
    return {};
}

// Turns a pane's name into the pane. The match is exact, and an unknown name gives nothing,
// leaving the fallback to the caller. Atlas, More and trips are known only with four sections:
// otherwise "trips" passes every test and ends as nullopt.
std::optional<MacPane> parsePane(std::string_view text, bool fourSection) {
    if (fourSection) {
        if (text == "atlas") {
            return MacPane::atlas();
        }
        if (text == "more") {
            return MacPane::more();
        }
        if (text == "trips") {
            return MacPane::old(AppSection::trips);
        }
    }
    if (text == "plan") {
        return MacPane::plan();
    }
    if (text == "sites") {
        return MacPane::old(AppSection::sites);
    }
    if (text == "log") {
        return MacPane::log();
    }
    if (text == "profile") {
        return MacPane::profile();
    }
    if (text == "home") {
        return MacPane::home();
    }
    return std::nullopt;
}

// Built on the first call and kept for the whole run, so the reference stays valid. The order here
// is the order in the sidebar's second group.
const std::vector<MacPane>& legacyPanes() {
    static const std::vector<MacPane> panes = {MacPane::old(AppSection::noDeco),
                                               MacPane::old(AppSection::ocTech),
                                               MacPane::old(AppSection::ccr),
                                               MacPane::old(AppSection::plans),
                                               MacPane::old(AppSection::tools),
                                               MacPane::old(AppSection::gasSet),
                                               MacPane::old(AppSection::team),
                                               MacPane::old(AppSection::caves),
                                               MacPane::old(AppSection::trips),
                                               MacPane::old(AppSection::profile),
                                               MacPane::old(AppSection::settings),
                                               MacPane::old(AppSection::about),
                                               MacPane::home()};
    return panes;
}

// With four sections the sidebar is one group without a header. Otherwise it has a short group
// without a header, then the legacy panes under one.
std::vector<SidebarGroup> sidebarGroups(bool fourSection, std::string_view language) {
    if (fourSection) {
        return {{"",
                 {MacPane::plan(), MacPane::log(), MacPane::atlas(),
                  MacPane::old(AppSection::trips), MacPane::more()}}};
    }
    std::string header = ostrakel::ProvL10n::s("Все параметры…", "All parameters…", language);
    // The header drops its ellipsis: it names a group, it is not a command.
    for (auto at = header.find("…"); at != std::string::npos; at = header.find("…")) {
        // The ellipsis takes several bytes in UTF-8, so its whole length is erased; removing one
        // byte would leave broken text behind.
        header.erase(at, std::string_view("…").size());
    }
    return {
        {"",
         {MacPane::plan(), MacPane::old(AppSection::sites), MacPane::log(), MacPane::profile()}},
        {header, legacyPanes()}};
}

// A valid section wins over a pane, and the plan pane is the last resort. With no valid section,
// the pane "log" opens the log, while "trips" without four sections is unknown and opens the plan.
Navigation Navigation::fromLaunch(const ostrakel::LaunchEnvironment& env, bool fourSection,
                                  bool menuThreeActions) {
    Navigation nav(fourSection, menuThreeActions);
    const auto sectionText = env.value("TREVANOR_SECTION").value_or("");
    nav.section_ = parseSection(sectionText);
    if (nav.section_) {
        nav.pane_ = MacPane::old(*nav.section_);
    } else if (const auto paneText = env.value("TREVANOR_PANE")) {
        nav.pane_ = parsePane(*paneText, fourSection).value_or(MacPane::plan());
    } else {
        nav.pane_ = MacPane::plan();
    }
    return nav;
}

// Opens a section's page, or closes it when given none. It forgets every way back, so a caller
// that wants one must record it after this call. Closing moves only an old pane, to home; any
// other pane stays.
void Navigation::setSection(std::optional<AppSection> section) {
    section_ = section;
    reachedFromMore_ = false;
    openedFrom_ = false;
    backSection_.reset();
    if (section) {
        if (!(pane_ && *pane_ == MacPane::old(*section))) {
            pane_ = MacPane::old(*section);
        }
    } else if (pane_ && pane_->isOld()) {
        pane_ = MacPane::home();
    }
}

// Picks a pane outright and starts with no way back remembered. Pane and section leave here in
// step: an old pane brings its section, any other pane has none.
void Navigation::choose(const MacPane& pane) {
    pane_ = pane;
    reachedFromMore_ = false;
    openedFrom_ = false;
    backSection_.reset();
    // Only the field changes here: the section rule must not move the pane picked.
    section_ = pane.isOld() ? std::optional(pane.section) : std::nullopt;
}

// A page with a back row lights that row; otherwise the page's own place in the sidebar decides.
MacPane Navigation::highlighted() const {
    if (const auto row = backRow()) {
        return *row;
    }
    return sectionRow();
}

// The sidebar row a section page goes back to, with four sections only. Team opened from the Plan
// pane gives Plan, since `openedFrom_` is set; without that mark, the row the section belongs to
// is used. Pages left out here have no back item or are handled by name in back() and backTitle().
std::optional<MacPane> Navigation::backRow() const {
    const MacPane shown = shownPane();
    if (!fourSection_ || !shown.isOld() || backSection_ || shown.section == AppSection::sites ||
        shown.section == AppSection::trips || shown.section == AppSection::importDives) {
        return std::nullopt;
    }
    // Named in the back item and lit in the sidebar alike, so that the two never disagree.
    return openedFrom_ ? backPane_ : sectionRow();
}

// Finds the row a page belongs to, whatever way it was reached, save for plan pages opened from
// More. Without four sections the pane stands for itself.
MacPane Navigation::sectionRow() const {
    const MacPane shown = shownPane();
    if (!fourSection_) {
        return shown;
    }
    namespace nav = ostrakel::FourSectionNav;
    switch (shown.kind) {
    case MacPane::Kind::profile:
        return MacPane::more();
    case MacPane::Kind::home:
        return MacPane::plan();
    case MacPane::Kind::plan:
    case MacPane::Kind::log:
    case MacPane::Kind::atlas:
    case MacPane::Kind::more:
        return shown;
    case MacPane::Kind::old:
        // A section the four-section map does not know counts as More.
        switch (nav::section(sectionId(shown.section)).value_or(nav::Section::more)) {
        case nav::Section::plan:
            // A plan page without a row of its own, opened from More's list, lies under More.
            return reachedFromMore_ ? MacPane::more() : MacPane::plan();
        case nav::Section::log:
            return MacPane::log();
        case nav::Section::trips:
            return MacPane::old(AppSection::trips);
        // Sections filed under the atlas light More, not the Atlas row.
        case nav::Section::atlas:
        case nav::Section::more:
            return MacPane::more();
        }
    }
    return MacPane::more();
}

// Opens a section from a pane's own link and records where back leads. The log is a pane of its
// own when opened from Plan or More with four sections, so it gets no back mark.
void Navigation::go(GoFrom from, AppSection section) {
    switch (from) {
    case GoFrom::planPane:
        if (fourSection_) {
            backPane_ = MacPane::plan();
            if (section == AppSection::log) {
                pane_ = MacPane::log();
            } else {
                // The order matters: setSection() clears `openedFrom_`, so the mark is set after
                // it.
                setSection(section);
                openedFrom_ = true;
            }
        } else if (menuThreeActions_ && section == AppSection::log) {
            pane_ = MacPane::log();
        } else if (menuThreeActions_ && section == AppSection::profile) {
            pane_ = MacPane::profile();
        } else {
            setSection(section);
        }
        return;
    case GoFrom::morePane:
        backPane_ = MacPane::more();
        if (section == AppSection::log) {
            pane_ = MacPane::log();
        } else {
            setSection(section);
            reachedFromMore_ = true;
            openedFrom_ = true;
        }
        return;
    // No pane is recorded, so back falls to the row the section belongs to, or to Plan without
    // four sections.
    case GoFrom::profilePane:
        setSection(section);
        return;
    }
}

// Tries the ways back in a fixed order: the section left by goOn(), then the log for the import
// page, then the back row. backTitle() names the same targets and must change along with this.
void Navigation::back() {
    if (backSection_ && shownPane().isOld()) {
        // setSection() clears `backSection_` but takes its argument by value, so the target
        // survives. Only one such step is remembered.
        setSection(*backSection_);
        return;
    }
    if (section_ == AppSection::importDives) {
        setSection(AppSection::log);
        return;
    }
    // A back pane that is a section page (the trip list) opens with its section.
    choose(fourSection_ ? backRow().value_or(backPane_) : MacPane::plan());
}

// Moves from one section page to another and remembers the first. `backSection_` is set second
// because setSection() clears it.
void Navigation::goOn(AppSection from, AppSection to) {
    setSection(to);
    backSection_ = from;
}

void Navigation::goFromMenu(AppSection section) {
    // The menu works from any page: back leads to the sidebar row the user was in.
    const bool again = pane_ && *pane_ == MacPane::old(section);
    // The highlight is read before the page changes. Team chosen from the atlas records Atlas;
    // choosing Team again keeps Atlas, where a fresh reading could put another row in its place.
    if (fourSection_ && !again) {
        backPane_ = highlighted();
    }
    // Read before setSection() clears it. Choosing the page already shown keeps its mark as it
    // was.
    const bool from = !again || openedFrom_;
    setSection(section);
    openedFrom_ = fourSection_ && from;
}

// The back item's text; nothing means the page has no back item.
std::optional<std::string> Navigation::backTitle(std::string_view language) const {
    const MacPane shown = shownPane();
    if (!shown.isOld()) {
        return std::nullopt;
    }
    // Tested before `backSection_`, so the sites page has no back item even when goOn() led to it.
    if (shown.section == AppSection::sites ||
        (shown.section == AppSection::trips && fourSection_)) {
        return std::nullopt;
    }
    if (backSection_) {
        return MacPane::old(*backSection_).title(language);
    }
    if (shown.section == AppSection::importDives) {
        return ostrakel::I18n::text(TextId{529});
    }
    if (const auto row = backRow()) {
        return row->title(language);
    }
    return fourSection_ ? backPane_.title(language)
                        : ostrakel::ProvL10n::s("План", "Plan", language);
}

// setSection() with no section would leave an old pane on home, so the plan pane is set after it.
void Navigation::leaveVizuLine() {
    setSection(std::nullopt);
    pane_ = MacPane::plan();
}

// A count of zero means that nothing was asked for and moves nothing.
void Navigation::guideRequested(long long count) {
    if (count > 0) {
        pane_ = MacPane::plan();
    }
}

void Navigation::equipmentRequested(bool requested) {
    if (requested) {
        setSection(AppSection::profile);
    }
}

// Moves to the page a link is about. The result is true for both plan kinds and false for a site,
// a log or a certificate. A shared plan leaves the navigation as it is.
bool Navigation::linkOpened(ostrakel::DeepLink::Kind kind, bool currentPlanCcr) {
    using Kind = ostrakel::DeepLink::Kind;
    switch (kind) {
    case Kind::site:
        setSection(AppSection::sites);
        return false;
    case Kind::plan:
        // The planner follows the current plan's kind, so a rebreather plan opens in the section
        // plannerSection() gives for it.
        setSection(plannerSection(currentPlanCcr));
        return true;
    case Kind::log:
        setSection(AppSection::log);
        return false;
    case Kind::cert:
        setSection(AppSection::profile);
        return false;
    case Kind::sharedPlan:
        return true;
    }
    return true;
}

} // namespace trevanor
