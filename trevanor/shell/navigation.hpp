// The main window's sidebar panes, and the rules that move between its sections.
#pragma once

#include "trevanor/nav/app_section.hpp"

#include "ostrakel/sync/deep_link.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {
class LaunchEnvironment;
}

namespace trevanor {

/// A sidebar entry: one of the fixed panes, or the page of one section (`old`).
struct MacPane {
    enum class Kind { plan, log, profile, home, old, atlas, more };
    Kind kind = Kind::plan;
    AppSection section = AppSection::noDeco; ///< meaningful for `old` only

    static MacPane plan() { return {Kind::plan}; }
    static MacPane log() { return {Kind::log}; }
    static MacPane profile() { return {Kind::profile}; }
    static MacPane home() { return {Kind::home}; }
    static MacPane atlas() { return {Kind::atlas}; }
    static MacPane more() { return {Kind::more}; }
    static MacPane old(AppSection s) { return {Kind::old, s}; }

    bool isOld() const { return kind == Kind::old; }
    std::string id() const;
    std::string title(std::string_view language) const;
    /// The header's title over the pane: none for the panes that title themselves; a planner
    /// section is named by the circuit of the plan it shows (`ccrPlan`), whichever section
    /// opened it.
    std::string headerTitle(std::string_view language, bool ccrPlan) const;
    std::string_view icon() const;

    friend bool operator==(const MacPane& a, const MacPane& b) {
        return a.kind == b.kind && (a.kind != Kind::old || a.section == b.section);
    }
};

/// A pane text of the launch environment; "atlas", "more" and "trips" only with the
/// four-section navigation on.
std::optional<MacPane> parsePane(std::string_view text, bool fourSection);

/// The rows of the classic sidebar's second list.
const std::vector<MacPane>& legacyPanes();

struct SidebarGroup {
    std::string header; ///< empty: no header
    std::vector<MacPane> rows;
};
std::vector<SidebarGroup> sidebarGroups(bool fourSection, std::string_view language);

/// Who asks the window to open a section.
enum class GoFrom { planPane, morePane, profilePane };

/// The navigation state of the main window and every rule that changes it. Pure: the window
/// shows what this holds.
class Navigation {
public:
    Navigation(bool fourSection, bool menuThreeActions)
        : fourSection_(fourSection), menuThreeActions_(menuThreeActions) {}

    /// The first page from the launch variables; the section text wins over the pane text.
    static Navigation fromLaunch(const ostrakel::LaunchEnvironment& env, bool fourSection,
                                 bool menuThreeActions);

    const std::optional<AppSection>& section() const { return section_; }
    const std::optional<MacPane>& pane() const { return pane_; }
    const MacPane& backPane() const { return backPane_; }
    bool fourSection() const { return fourSection_; }
    bool menuThreeActions() const { return menuThreeActions_; }
    /// What the detail area shows (no pane shows the plan pane).
    MacPane shownPane() const { return pane_.value_or(MacPane::plan()); }

    /// Opens a section page, or (none) leaves the open one for the home pane.
    void setSection(std::optional<AppSection> section);
    void setPane(std::optional<MacPane> pane) {
        pane_ = std::move(pane);
        reachedFromMore_ = false;
        openedFrom_ = false;
        backSection_.reset();
    }
    /// The user picked a sidebar row.
    void choose(const MacPane& pane);
    /// The row the sidebar highlights: on a section page with a back item, the row that item
    /// names and returns to.
    MacPane highlighted() const;
    /// A screen asks to open a section.
    void go(GoFrom from, AppSection section);
    /// The application menu opens a section page.
    void goFromMenu(AppSection section);
    /// A section page opens another one whose back item returns to it.
    void goOn(AppSection from, AppSection to);
    /// The back button of a section page.
    void back();
    /// The back item's title; none where the page has no back item.
    std::optional<std::string> backTitle(std::string_view language) const;
    /// The cave line flow of the technical planner was left.
    void leaveVizuLine();

    /// A guide request above 0 shows the plan pane.
    void guideRequested(long long count);
    void equipmentRequested(bool requested);
    /// An application link arrived: opens its page; true when the link is done with (the
    /// page of a plan link opens the plan's planner, `ccr` of the current plan).
    bool linkOpened(ostrakel::DeepLink::Kind kind, bool currentPlanCcr);

    friend bool operator==(const Navigation&, const Navigation&) = default;

private:
    /// The row the section page lies under, by its section (or More, opened from its list).
    MacPane sectionRow() const;
    /// The sidebar row a section page's back item returns to: the row it was opened from, else
    /// the row it lies under. None for a page whose back item leads elsewhere or that has none.
    std::optional<MacPane> backRow() const;

    bool fourSection_;
    bool menuThreeActions_;
    std::optional<AppSection> section_;
    std::optional<MacPane> pane_ = MacPane::plan();
    MacPane backPane_ = MacPane::plan();
    /// The page shown was opened from the More page's list, so More is its row.
    bool reachedFromMore_ = false;
    /// `backPane_` is the row the shown section page was opened from.
    bool openedFrom_ = false;
    /// The section page the shown one was opened from, where its back item returns.
    std::optional<AppSection> backSection_;
};

} // namespace trevanor
