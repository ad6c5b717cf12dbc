// The sentence template: its arithmetic, shared by the composition loop and its tests, and one
// whole sentence, which the benchmarks also run.
#pragma once

namespace mojak {

struct Run;

/// The clause count that the fraction \a f (k / 32768) gives between \a mn and \a mx; when \a mx
/// is below \a mn the count lies from mx + 1 to mn. Never below 1.
int clause_count(int mn, int mx, double f);

/// Composes and writes one sentence of a run whose picks are prepared (prepare_picks).
void compose_sentence(Run& run);

}  // namespace mojak
