// Alloy formulas: the rewrite into alternating symbols and counts, and the mole fractions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hea {

// Rewrites a formula such as 'Al0.5CoCrCuFeNi' into 'Al 0.5 Co 1 Cr 1 Cu 1 Fe 1 Ni 1': a symbol
// with no count gets a count of one, and symbols and counts are separated by single spaces.
// Works on character classes only, in one pass, in time linear in the formula's length.
void normalise_formula(std::string_view formula, std::string& out);

// Why a formula gives no numbers.
enum class FormulaFault {
  none,
  count_not_a_number,   // a count word with no leading decimal number ('Fe' of '2 Fe 1')
  count_out_of_range,   // a count beyond the range of a double (1e400, 400 digits)
  count_sum_out_of_range,  // counts each in range whose sum is not (Fe1e308Ni1e308): no fraction
  missing_count,        // more symbols than counts ('1', 'AlCoCrFeNi_2')
  too_many_components,  // more than kMaxComponents symbols
  extended_syntax,      // the extended reader refused it (its error says where and why)
};

// What a malformed formula most likely means, so that its message can say what to write instead.
enum class FormulaCause {
  none,
  brackets,               // '(FeNi)2Al': brackets are not part of the notation
  fraction_without_zero,  // 'V.5Ni': a one-letter symbol, then a fraction without its leading 0
  count_runs_on,          // 'Fe5.Ni': after '5.' the count word goes on into the next symbol
  count_first,            // '2Fe': the formula starts with a count, not a symbol
};

// The mixing enthalpy sums over all pairs in a fixed order, so its cost grows with the square of
// the component count: a line of millions of symbols would take days. No real alloy comes near
// this many components (there are 92 elements).
inline constexpr std::size_t kMaxComponents = 1000;

// The components of one alloy. The word views point into the text they were read from (the
// normalised formula, or the formula itself for read_components), which must outlive them. Kept
// between alloys only to reuse the memory.
struct Components {
  std::vector<std::string_view> words;        // every word of the normalised formula
  std::vector<std::string_view> symbols;      // words 0, 2, 4, ...
  std::vector<std::string_view> count_words;  // words 1, 3, 5, ...
  std::vector<double> counts;                 // the count words as numbers
  double count_sum = 0.0;
  std::vector<double> fractions;  // count / sum of counts, one per count
  FormulaFault fault = FormulaFault::none;
  std::string_view bad_word;  // the word at fault, if any
  FormulaCause cause = FormulaCause::none;  // of a fault: the likely reason
  std::string_view cause_word;              // the word that shows it
  // Some count is 0 or below, or its word holds more than its number ('0,5'): rare, so only
  // noted here, and looked into after the split.
  bool odd_counts = false;

  void clear();
};

// Splits the normalised formula at single spaces, converts the counts and divides each by their
// sum (the sum taken in formula order). Returns false, with fault and bad_word set, when the
// formula is malformed.
bool split_components(std::string_view normalised, Components& c);

// The components of a formula read in one pass over its bytes: the words, counts, fractions,
// fault and cause that split_components gives on the rewrite of the formula, without writing
// the rewrite. The word views point into formula, which must outlive them, or, for a count the
// rewrite puts in, into a constant "1".
bool read_components(std::string_view formula, Components& c);

// Whether the count of component i was written in the formula, rather than put in by the rewrite
// for a symbol without one. Both give the same normalised words ('N1B' and 'NB' are both
// 'N 1 B'), so this walks the formula; meant for a formula without white space, as list words
// are (for any other it answers true).
bool count_written(std::string_view formula, const Components& c, std::size_t i);

}  // namespace hea
