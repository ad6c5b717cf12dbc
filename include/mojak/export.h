/* mojak: the mark of a declaration that belongs to the library's interface. The library is
 * built with every other symbol hidden, so that libmojak.so exports its interface and none of
 * its inner parts. Each function, class and object declared in mojak.h and mojak_c.h carries
 * it. */
#ifndef MOJAK_EXPORT_H
#define MOJAK_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define MOJAK_EXPORT __attribute__((visibility("default")))
#else
#define MOJAK_EXPORT
#endif

#endif /* MOJAK_EXPORT_H */
