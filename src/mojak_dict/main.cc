// mojak-dict: builds a phrase dictionary from the user's own Japanese documents.
#include "mojak_dict/run.h"

int main(int argc, char** argv) { return mojak::dict::run(argc, argv); }
