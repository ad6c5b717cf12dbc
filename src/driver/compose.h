// The sentence template's arithmetic, shared by the composition loop and its tests.
#pragma once

namespace mojak {

/// The clause count that the fraction \a f (k / 32768) gives between \a mn and \a mx; when \a mx
/// is below \a mn the count lies from mx + 1 to mn. Never below 1.
int clause_count(int mn, int mx, double f);

}  // namespace mojak
