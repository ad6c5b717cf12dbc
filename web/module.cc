// The WebAssembly modules of the page and the npm package are the library and its C interface
// (include/mojak/mojak_c.h) and nothing of their own; CMake makes a program only of a source
// of its own, and this empty one is it.
