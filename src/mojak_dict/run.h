// mojak-dict's run: its options, reading the documents, building and the report.
#pragma once

namespace mojak::dict {

/// Runs mojak-dict with the command line \a argv; returns the exit status: 0 when the
/// dictionary is written and passes the checker, 1 on a failure, 2 on a usage error.
int run(int argc, char** argv);

}  // namespace mojak::dict
