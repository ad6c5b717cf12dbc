/* A plain C program over the C interface: the header is C, and the library links into C. It
 * composes from a dictionary file given as its argument, and reads an error's place back.
 * Usage: c_api_program DICTIONARY.mj1 */
#include <mojak/mojak_c.h>
#include <stdio.h>
#include <string.h>

/* Walks the C calls in one fixed order: load, compose, use a composer, free, then parse bytes that
   must be refused. expect reports a mismatch on stderr and raises the static counter without
   stopping, so one run can show several. A failed load does stop it, since the later calls need
   the dictionary. The counter becomes the exit status: 0 for none, 1 otherwise, while 2 means
   wrong arguments or no text handle. */
static int failures = 0;

static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "c_api_program: %s\n", what);
    ++failures;
  }
}

int main(int argc, char** argv) {
  mojak_dictionary* dictionary = NULL;
  mojak_error* error = NULL;
  mojak_composer* composer = NULL;
  mojak_text* text = mojak_text_new();
  const char* full_stop = "\xe3\x80\x82"; /* 。 in UTF-8 */
  size_t size;
  if (argc != 2 || text == NULL) return 2;

  expect(strcmp(mojak_dictionary_extension(), ".mj1") == 0, "the extension is .mj1");
  if (mojak_dictionary_load(argv[1], MOJAK_DICTIONARY_AUTOMATIC, &dictionary, &error) != MOJAK_OK) {
    fprintf(stderr, "c_api_program: %s\n", mojak_error_text(error));
    mojak_error_free(error);
    return 1;
  }
  expect(error == NULL, "a load that succeeds leaves no error");
  expect(mojak_compose(dictionary, MOJAK_SENTENCES, 2, 42, MOJAK_UTF8, text, NULL) == MOJAK_OK,
         "two sentences compose");
  size = mojak_text_size(text);
  /* The size is tested first: with fewer than 3 bytes, size - 3 would wrap round and memcmp would
     read outside the text. */
  expect(size > 3 && memcmp(mojak_text_data(text) + size - 3, full_stop, 3) == 0,
         "the text ends with the full stop");
  expect(mojak_text_data(text)[size] == '\0', "the text ends with a NUL");
  expect(mojak_composer_new(dictionary, 42, &composer, NULL) == MOJAK_OK, "a composer is made");
  expect(mojak_composer_sentence(composer, MOJAK_UTF8, text, NULL) == MOJAK_OK,
         "a sentence is composed");
  mojak_composer_free(composer);
  mojak_dictionary_free(dictionary);

  expect(mojak_dictionary_parse("a\r\n\0\r\n", 6, "w.mj1", MOJAK_DICTIONARY_SHIFT_JIS, &dictionary,
                                &error) == MOJAK_TOO_FEW_SECTIONS,
         "a dictionary cut by a NUL line is refused");
  expect(error != NULL && mojak_error_line(error) == 2 &&
             strcmp(mojak_error_file(error), "w.mj1") == 0,
         "the error names the file and the line");
  mojak_error_free(error);
  mojak_text_free(text);
  if (failures == 0) printf("the C interface works from C\n");
  return failures == 0 ? 0 : 1;
}
