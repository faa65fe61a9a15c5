// The catalogue numbers of the place search and capture screens.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::PlaceText {

// Names the numbers under which the place search and capture screens look up their wording in the
// shared text catalogue. The constants hold no text themselves; callers hand one to I18n::text,
// with a value when the wording takes one. Each constant carries its literal number, so moving a
// line changes nothing, while changing a number makes a screen show another entry.
inline constexpr int base = 2565;
// The block runs from base to base + count - 1, so 2565 + 67 - 1 = 2631, the number of the last
// constant below.
inline constexpr int count = 67;

inline constexpr TextId neutralSite{2565};
inline constexpr TextId notFoundVizu{2566};
inline constexpr TextId notFoundSite{2567};
// Shown with one value, the other name under which the search matched a place.
inline constexpr TextId also{2568};
inline constexpr TextId nearPlace{2569};
inline constexpr TextId unanswered{2570};
inline constexpr TextId partial{2571};
// The five error texts pair with the PlaceError values in PlaceUIText::errorTextId; errParse is
// also its fallback.
inline constexpr TextId errOffline{2572};
inline constexpr TextId errTimeout{2573};
inline constexpr TextId errRate{2574};
inline constexpr TextId errHttp{2575};
inline constexpr TextId errParse{2576};
inline constexpr TextId suggestOffline{2577};
inline constexpr TextId suggestHint{2578};
inline constexpr TextId suggestEmpty{2579};
inline constexpr TextId createVizu{2580};
inline constexpr TextId createSite{2581};
inline constexpr TextId name{2582};
inline constexpr TextId nameOptional{2583};
inline constexpr TextId usePhone{2584};
inline constexpr TextId phoneLocating{2585};
inline constexpr TextId phoneNoPermission{2586};
inline constexpr TextId phoneNoFix{2587};
inline constexpr TextId phoneStale{2588};
inline constexpr TextId fromDives{2589};
inline constexpr TextId noRecords{2590};
inline constexpr TextId garminNote{2591};
// Source labels, chosen by the source string of a position fix.
inline constexpr TextId srcPhone{2592};
inline constexpr TextId srcGarmin{2593};
inline constexpr TextId srcLog{2594};
inline constexpr TextId srcMark{2595};
inline constexpr TextId srcMap{2596};
inline constexpr TextId srcManual{2597};
inline constexpr TextId meanCurrent{2598};
inline constexpr TextId meanEntry{2599};
inline constexpr TextId meanExit{2600};
inline constexpr TextId meanRecord{2601};
inline constexpr TextId meanPicked{2602};
inline constexpr TextId meanTyped{2603};
// Takes a formatted time and is used for phone fixes; other sources use recordedAt.
inline constexpr TextId fixedAt{2604};
inline constexpr TextId recordedAt{2605};
inline constexpr TextId accuracy{2606};
inline constexpr TextId oldRecord{2607};
inline constexpr TextId differ{2608};
inline constexpr TextId choosePoint{2609};
inline constexpr TextId noPoint{2610};
inline constexpr TextId invalidPoint{2611};
inline constexpr TextId review{2612};
inline constexpr TextId pointLine{2613};
inline constexpr TextId privateNote{2614};
inline constexpr TextId linkDive{2615};
inline constexpr TextId saved{2616};
inline constexpr TextId menuCaves{2617};
inline constexpr TextId menuCavesSub{2618};
inline constexpr TextId cavesFind{2619};
inline constexpr TextId cavesMine{2620};
inline constexpr TextId cavesNone{2621};
inline constexpr TextId cavesAdd{2622};
inline constexpr TextId cavesNewPlan{2623};
inline constexpr TextId cavesPlans{2624};
inline constexpr TextId cavesReplace{2625};
inline constexpr TextId cavesSaveFirst{2626};
inline constexpr TextId cavesCreate{2627};
// 2628 lies inside the block but has no name here, so the numbering steps from 2627 to 2629.
inline constexpr TextId cavesFor{2629};
inline constexpr TextId pickOnMap{2630};
inline constexpr TextId pickOnMapHint{2631};

} // namespace ostrakel::PlaceText
