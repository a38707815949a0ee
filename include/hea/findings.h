// What was found doubtful about one row: a set of finding codes, and its text for the STATUS column.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hea {

// One kind of doubt about a row. The order is the order of the codes in the status text.
enum class Finding : std::uint8_t {
  malformed,        // the formula gives no numbers: seven nan
  unknown_symbol,   // a symbol matches no element record: counted with zeros
  no_data,          // a component's record has a radius, electronegativity or Tm of 0, or an
                    // atomic number outside the enthalpy matrix
  missing_pair,     // a pair of components has no tabulated enthalpy: counted as 0 kJ/mol
  zero_count,       // a component with a count of 0: fraction 0, entropy and omega nan
  negative_count,   // a component with a count below 0
  repeated_symbol,  // a symbol written twice: two components
  empty,            // no components at all (an empty line)
  count_text,       // a count word that is not wholly a number ('0,5' counts as 0)
  case_typo,        // two capitals read as two symbols that form a known one in lower case (NB)
  extra_words,      // more than four words on the line: the rest is ignored
  carriage_return,  // carriage returns inside the line (a file with CR-only line ends)
  no_model_data,    // a component lacks the data of a model column shown (the pair formation
                    // enthalpies of HF_MIN .. SS_SENKOV2016): those are nan and n/a
  split_formula,    // the word after the formula reads as a formula or symbol: a stray space?
  // Notes of the extended syntax: what was read is what was meant, most likely.
  merged_symbol,    // a symbol written more than once, its amounts added (FeNiFe)
  dropped_zero,     // a symbol whose amount came to 0, left out (Fe0Ni)
};
inline constexpr int kFindingKinds = 16;

// A set of findings, one bit each: cheap to gather while a row is worked on, and to test.
class Findings {
 public:
  constexpr Findings() = default;
  constexpr Findings(std::initializer_list<Finding> list) {
    for (Finding f : list) add(f);
  }
  constexpr void add(Finding f) { bits_ |= bit(f); }
  constexpr bool has(Finding f) const { return (bits_ & bit(f)) != 0; }
  constexpr bool none() const { return bits_ == 0; }
  constexpr bool any_of(Findings other) const { return (bits_ & other.bits_) != 0; }
  constexpr Findings operator|(Findings other) const { return Findings(bits_ | other.bits_); }
  constexpr bool operator==(const Findings&) const = default;

 private:
  constexpr explicit Findings(std::uint32_t bits) : bits_(bits) {}
  static constexpr std::uint32_t bit(Finding f) { return 1u << static_cast<unsigned>(f); }
  std::uint32_t bits_ = 0;
};

// The findings that --strict refuses: all but no-data and no-model-data (an element's 0, or its
// absence from a model's table, is the data's own gap, not the row's) and empty (an empty line is a row of no components, so that row k is line
// k).
inline constexpr Findings kStrictFindings = {
    Finding::malformed,       Finding::unknown_symbol, Finding::missing_pair,
    Finding::zero_count,      Finding::negative_count, Finding::repeated_symbol,
    Finding::count_text,      Finding::case_typo,      Finding::extra_words,
    Finding::carriage_return, Finding::split_formula,
};

// The notes: findings that tell what was done rather than doubt it; --strict refuses them only
// when asked to (--strict-notes).
inline constexpr Findings kNoteFindings = {Finding::merged_symbol, Finding::dropped_zero};

// The code of a finding as the STATUS column writes it: "unknown-symbol".
std::string_view finding_code(Finding f);

// Appends the status text of a row: "ok", or its codes in the order of Finding joined by ','.
void append_status(std::string& out, Findings findings);

}  // namespace hea
