// The core records nearly every screen and suite reads, precompiled with the Qt modules: every
// object rebuilds when one of these changes, so only rarely changed headers belong here (never
// the state's own).
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
