// The description of a composition grid read from its texts: the step, the listed elements with
// their bounds, the pick of present elements and the shard of a cluster job; errors as values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hea {

// A grid lists at most 64 elements: the set of present elements is a 64-bit mask.
inline constexpr std::size_t kGridMaxElements = 64;
// The finest step is 0.000001: 1/step = N is at most 10^6 steps.
inline constexpr std::uint32_t kGridMaxSteps = 1'000'000;
// Longest step, pick, shard or element text accepted (bytes).
inline constexpr std::size_t kGridMaxTextChars = 100;

enum class GridErrorCode : std::uint8_t {
  none,
  too_long,                 // the text is longer than kGridMaxTextChars
  empty,                    // an empty text
  bad_symbol,               // not a capital letter followed by at most two small letters
  unexpected_character,     // text left over where the text should end or '=' / '-' / '/' stand
  bad_number,               // no decimal number (digits [. digits] or . digits) where one belongs
  above_one,                // a mole fraction or step above 1
  bounds_reversed,          // lower bound above the upper one
  duplicate_symbol,         // an element listed twice
  no_elements,              // no element listed
  too_many_elements,        // more than kGridMaxElements listed
  zero_step,                // step 0
  step_not_whole,           // 1/step is not a whole number
  step_too_fine,            // 1/step above kGridMaxSteps
  pick_zero,                // --pick 0
  pick_reversed,            // --pick K1-K2 with K1 > K2
  pick_above_elements,      // --pick asks for more elements than are listed
  number_too_big,           // a whole number beyond 64 bits
  shard_index_zero,         // shard 0/N: shards count from 1
  shard_count_zero,         // shard I/0
  shard_index_above_count,  // shard I/N with I > N
  bad_layout,                 // a GridLayout built by hand breaks its own invariants
  grid_too_large,           // the tables would pass kGridMaxLayerEntries / kGridMaxTableEntries
  too_many_compositions,    // more than 2^64 - 1 compositions: no rank can address them all
};

// The identifier of a code ("step_not_whole"), for logs and tests; the caller words messages.
std::string_view grid_error_name(GridErrorCode code);

// Which text an error is about.
enum class GridArgument : std::uint8_t { none, step, pick, element, shard };

// An error as a value. text and position let the caller quote the text and mark the fault:
// for step 0.3, code step_not_whole and text "0.3" ("1/0.3 is not a whole number").
struct GridError {
  GridErrorCode code = GridErrorCode::none;
  GridArgument argument = GridArgument::none;
  std::size_t element = 0;        // for element texts: index in the listed order
  std::size_t first_element = 0;  // for duplicate_symbol: where the symbol was listed first
  std::string text;               // the offending text, cut to kGridMaxTextChars bytes
  std::size_t position = 0;       // byte offset of the fault in text
  std::size_t length = 0;         // bytes of the faulty part; 0 when something is missing there
};

// A parsed value or the error that stopped the parse.
template <class T>
struct GridParse {
  T value{};
  GridError error;
  bool ok() const { return error.code == GridErrorCode::none; }
};

// One listed element with its bounds in whole steps: present counts lie in
// [max(min_count, 1), max_count]; min_count 0 lets the element be absent.
struct GridElement {
  std::string symbol;
  std::uint32_t min_count = 1;
  std::uint32_t max_count = 1;
  bool fixed = false;    // given as one value (Ni=0.25)
  bool rounded = false;  // a bound fell between two steps and was rounded inward; for a fixed
                         // value, no composition holds the element (the caller warns)
};

// --pick K1-K2: the number of present elements, 1 <= min <= max <= listed elements.
struct PickRange {
  std::uint32_t min = 1;
  std::uint32_t max = 1;
};

// A grid description. Without pick an element takes every count of [min_count, max_count].
// With pick every element is either absent or present with a count in
// [max(min_count, 1), max_count], and between pick->min and pick->max elements are present:
// a lower bound or a fixed value holds only where the element is present, and an element left
// out is simply absent. The present set of a composition is its choice, so every composition
// is listed once over all K.
struct GridLayout {
  std::uint32_t steps = 20;  // N = 1/step; counts of a composition sum to N
  std::vector<GridElement> elements;
  std::optional<PickRange> pick;
};

// The number of steps N = 1/step of a step text (digits [. digits] or . digits), in exact
// decimal arithmetic: 0.05 -> 20, 0.125 -> 8, 1 -> 1; 0.3 is step_not_whole.
GridParse<std::uint32_t> parse_step(std::string_view text);

// An element text for a grid of `steps` steps: "Fe" (from one step to 1), "Al=0-0.2" (0 to
// 0.2, 0 letting it be absent), "Ni=0.25" (fixed). Lower bounds round up to whole steps
// (ceil(lo * N)), upper ones down (floor(hi * N)). Whether the symbol names a known element is
// for the caller to check.
GridParse<GridElement> parse_element(std::string_view text, std::uint32_t steps);

// "K" or "K1-K2" (K1 <= K2, both at least 1); the listed element count is checked by
// parse_grid_layout.
GridParse<PickRange> parse_pick(std::string_view text);

// The texts of a grid: step as given (default 0.05), pick empty when not given.
struct GridText {
  std::string_view step = "0.05";
  std::string_view pick;
  std::span<const std::string_view> elements;
};

// Step, then elements in order (1 to kGridMaxElements, each symbol once), then pick.
GridParse<GridLayout> parse_grid_layout(const GridText& text);

// --shard I/N for Slurm arrays and GNU parallel: shard index of count, 1 <= index <= count.
struct Shard {
  std::uint64_t index = 1;
  std::uint64_t count = 1;
};

// "I/N" with both whole decimal numbers.
GridParse<Shard> parse_shard(std::string_view text);

}  // namespace hea
