// The catalogue texts of the step editors.
#pragma once

#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QString>

namespace trevanor::EditorTexts {

enum Id : int {
    removeRoute = 18200,
    entry = 18201,
    penetration = 18202,
    teamNote = 18203,
    removeTeam = 18204,
    optional = 18205,
    nextWarned = 18206,
    next = 18207,
    skip = 18208,
    depth = 18209,
    time = 18210,
    otherDate = 18211,
    noVizuCert = 18212,
    dateNote = 18213,
    gradientFactors = 18214,
    custom = 18215,
    vpmNote = 18216,
    water = 18217,
    altitude = 18218,
    rmvBottom = 18219,
    rmvDeco = 18220,
    factorBottom = 18221,
    factorDeco = 18222,
    reserve = 18223,
    reserveNote = 18224,
    /// The same on a cave line, where the back gas and the stages keep their own rules' share.
    caveReserveNote = 27052,
    /// The field's name there: the back gas's reserve is its turn rule's, shown beside the turn.
    caveReserve = 29590,
    fromProfile = 18225,
    asLastPlan = 18226,
    pickAuto = 18227,
    byHand = 18228,
    altitudeRange = 18229,
    computing = 18230,
    negativeDepth = 18231,
};

template <class... A> QString text(Id id, const A&... args) {
    return q(ostrakel::I18n::text(static_cast<int>(id), args...));
}

} // namespace trevanor::EditorTexts
