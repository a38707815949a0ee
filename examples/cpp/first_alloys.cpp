// first_alloys: the four numbers of two alloys with the bundled data, the front page's example.
#include <hea/hea.h>

#include <cstdio>

int main() {
  const hea::ReferenceData data = hea::ReferenceData::bundled();
  hea::Evaluator evaluator(data);  // one per thread
  for (const char* formula : {"AlCoCrFeNi", "CoCrFeMnNi"}) {
    const hea::Parameters& p = evaluator.evaluate(formula).parameters;
    std::printf("%s: VEC %.2f, delta %.2f %%, H_mix %.2f kJ/mol, Omega %.2f\n", formula, p.vec,
                p.delta, p.enthalpy, p.omega);
  }
}
