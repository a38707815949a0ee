// The one rule by which every comparison of a result is made: on its value as the tables print
// it, six decimals, so that what the user reads decides a verdict, a --where and a --top alike.
#pragma once

namespace hea {

// The double that the six-decimal text of x (format_fixed6, as printf("%.6f") rounds: to nearest
// from the exact binary value, exact ties to even) reads back to: -0.0 for a negative that
// rounds to zero; infinities and NaN as they are. Monotone: x <= y gives
// printed_value(x) <= printed_value(y), and printed_value(-x) == -printed_value(x). A few
// nanoseconds; the text is formatted only within a rounding step of a half-way point.
double printed_value(double x);

// The smallest double y with printed_value(y) >= t (t itself for an infinity or NaN): a bound on
// the printed value as a bound on the value, printed_value(x) < t exactly when x < y. For a
// filter compiled once, not for a loop: about a microsecond.
double smallest_printing_at_least(double t);

}  // namespace hea
