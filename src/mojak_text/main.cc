// mojak-text: writes random Japanese filler text, composed from a phrase dictionary, to standard
// output.
#include "mojak_text/run.h"

int main(int argc, char** argv) { return mojak::text::run(argc, argv); }
