// A count of a whole grid a set of present elements at a time: every set's compositions in runs
// of its last two counts, four per instruction, in no particular rank order (a count needs
// none).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "hea/screen.h"
#include "screen_scan.h"

namespace hea {

// Whether count_by_sets can take the run: a count of the plan's whole grid whose conditions
// need none of the further columns, on a grid of at most kMaxSetCountElements elements.
inline constexpr std::size_t kMaxSetCountElements = 24;
bool counts_by_sets(const ScreenPlan& plan, RankRange ranks);

// The compositions that pass the plan's conditions, counted on jobs threads (workers[k] for the
// k-th); stop_asked, when set, is asked now and then on the caller's thread and ends the count
// early (interrupted set, the totals then being those of the sets finished).
ScreenTotals count_by_sets(const ScreenPlan& plan, std::vector<std::unique_ptr<GridWorker>>& workers,
                           unsigned jobs, const std::function<bool()>& stop_asked);

}  // namespace hea
