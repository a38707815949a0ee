// The registry of output columns.
#include "hea/columns.h"

#include "hea/translation.h"

namespace hea {
namespace {

constexpr Column kColumns[] = {
    {"WZOR", ColumnKind::text, static_cast<int>(TextSlot::formula), "", "",
     to_translate("the alloy formula as written in the list"), ""},
    {"VEC", ColumnKind::number, 0, "e/atom", "Σ c_i VEC_i", to_translate("valence electron concentration"),
     "Guo et al., J. Appl. Phys. 109 (2011) 103505"},
    {"DELTA", ColumnKind::number, 1, "%", "100 · √(Σ c_i (1 − r_i / r̄)²), r̄ = (Σ r_i) / n",
     to_translate("atomic size mismatch (r̄: the plain mean of the radii)"),
     "Zhang et al., Adv. Eng. Mater. 10 (2008) 534, with the plain mean r̄"},
    {"CHI", ColumnKind::number, 2, "Pauling units", "√(Σ c_i (χ_i − χ̄)²), χ̄ = (Σ χ_i) / n",
     to_translate("electronegativity difference (χ̄: the plain mean)"),
     "Guo & Liu, Prog. Nat. Sci. 21 (2011) 433, with the plain mean χ̄"},
    {"ENTROPIA", ColumnKind::number, 3, "J/(mol·K)", "−R Σ c_i ln c_i, R = 8.3144598 J/(mol·K)",
     to_translate("ideal mixing entropy"), "Yeh et al., Adv. Eng. Mater. 6 (2004) 299"},
    {"T_TOPNIENIA", ColumnKind::number, 4, "K", "Σ c_i Tm_i", to_translate("mean melting temperature"),
     "rule of mixtures"},
    {"ENTALPIA", ColumnKind::number, 5, "kJ/mol", "4 Σ_{i<j} c_i c_j H[Z_i][Z_j]",
     to_translate("mixing enthalpy (H: the pair matrix, earlier component's row)"),
     "Takeuchi & Inoue, Mater. Trans. 46 (2005) 2817"},
    {"OMEGA", ColumnKind::number, 6, "", "Tm · ΔS / (|ΔH| · 1000)", to_translate("Omega parameter"),
     "Yang & Zhang, Mater. Chem. Phys. 132 (2012) 233"},
    {"WARUNKI_PRZETWARZANIA", ColumnKind::text, static_cast<int>(TextSlot::condition), "", "",
     to_translate("processing condition, the list's second word"), ""},
    {"STRUKTURA", ColumnKind::text, static_cast<int>(TextSlot::structure), "", "",
     to_translate("structure, the list's third word"), ""},
    {"ZRODLO", ColumnKind::text, static_cast<int>(TextSlot::source), "", "",
     to_translate("source reference, the list's fourth word"), ""},
    {"STATUS", ColumnKind::text, static_cast<int>(TextSlot::status), "", "",
     to_translate("what is doubtful about the row: ok, or its findings joined by ',' (with "
                  "--status)"),
     "", false},
};

}  // namespace

std::span<const Column> column_registry() { return kColumns; }

int find_column(std::string_view name) {
  for (std::size_t k = 0; k < std::size(kColumns); ++k)
    if (kColumns[k].name == name) return static_cast<int>(k);
  return -1;
}

std::vector<int> default_columns() {
  std::vector<int> columns;
  for (std::size_t k = 0; k < std::size(kColumns); ++k)
    if (kColumns[k].in_default_table) columns.push_back(static_cast<int>(k));
  return columns;
}

RowNumbers row_numbers(const Parameters& p) {
  return {p.vec, p.delta, p.chi, p.entropy, p.melting_point, p.enthalpy, p.omega};
}

Row make_row(const LineFields& fields, const Parameters& p) {
  Row row;
  row.text(TextSlot::formula) = fields.formula;
  row.text(TextSlot::condition) = fields.condition;
  row.text(TextSlot::structure) = fields.structure;
  row.text(TextSlot::source) = fields.source;
  row.numbers = row_numbers(p);
  return row;
}

}  // namespace hea
