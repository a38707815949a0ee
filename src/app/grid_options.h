// The command line of the grid subcommand (composition-space screening): its own options, kept as
// the texts given; the output options it shares with the batch mode are added by options.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hea/screen.h"

namespace CLI {
class App;
}

namespace hea {

struct GridOptions {
  std::vector<std::string> elements;  // Fe, Al=0-0.2, Ni=0.25, in the order given
  std::string step = "0.05";
  std::string pick;                   // K or K1-K2; empty: every element in every composition
  std::vector<std::string> where;     // each --where; a row passes when all hold
  std::string top;                    // K; empty: every passing row
  std::string by;                     // the column --top ranks by
  bool ascending = false;             // --top keeps the smallest values rather than the largest
  bool count = false;                 // only how many compositions there are and how many pass
  std::string shard;                  // I/N; empty: the whole grid
};

// Adds the subcommand "grid" with the options above to app and returns it.
CLI::App* add_grid_command(CLI::App& app, GridOptions& grid);

// The screen the options ask for, with the columns and radius set given; --pick, --shard and
// --top are read with it when it is planned (plan_screen_texts).
Screen screen_of_options(const GridOptions& grid, std::vector<int> columns, RadiusSet radii);

}  // namespace hea
