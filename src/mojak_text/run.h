// mojak-text's run: the command line read, the dictionary loaded, the text composed and written.
#pragma once

namespace mojak::text {

/// Runs the program on the arguments of main(); returns its exit status.
int run(int argc, char** argv);

}  // namespace mojak::text
