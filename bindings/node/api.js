// The package's API over the WebAssembly module's C interface (mojak_c.h): dictionaries,
// composers and whole texts. bindings/node/build puts before it the module's loader
// (create_mojak_module), the shipped dictionaries (kShippedDictionaries) and the readings of
// their phrases for ruby (kShippedReadings), worked out by MeCab when the package was built.

const kSeedLimit = 0xffffffff;
const kCountLimit = 0xffffffff;
/// The most characters that compose returns, counted as chars counts them (line feeds not
/// counted): half the longest string that V8 (Node, Chromium) makes, which leaves room for the
/// line feeds. The module composes a text one paragraph at a time, so its own memory bounds no
/// length; composeParagraphs gives a longer text paragraph by paragraph.
const maxLength = 2 ** 28;
// The longest string that V8 makes, line feeds included.
const kStringLimit = 2 ** 29 - 24;
const kOptions = Object.freeze(
  ['dictionary', 'seed', 'paragraphs', 'sentences', 'chars', 'ruby', 'rubyFor'],
);
const kWrapOptions = Object.freeze(['width', 'indent', 'hang']);
const kWidthLimit = 0x7fffffff;

// Compiled and started here, once: the instance is the memory that every dictionary and composer
// lives in, each in an allocation of its own.
const kWasm = create_mojak_module({});
const kUtf8 = new TextDecoder('utf-8');
// Composed text comes from the module in UTF-16, the code units of a JavaScript string, which
// decode several times faster than UTF-8 does.
const kUtf16 = new TextDecoder('utf-16le');
const kUtf8Encoder = new TextEncoder();
// A dictionary's, a composer's or a text's allocation is freed once JavaScript no longer holds
// it, unless its free() came first.
const kFreed = new FinalizationRegistry(({ free, handle }) => free(handle));
// The handle of each Dictionary and Composer that this package made and has not freed: what
// was not made here has none, so that no call is handed an address it did not make.
const kHandles = new WeakMap();
const kFreedOnes = new WeakSet();

/// The NUL-terminated UTF-8 string at \a address in the module's memory.
function cString(address) {
  return kUtf8.decode(kWasm.HEAPU8.subarray(address, kWasm.HEAPU8.indexOf(0, address)));
}

/// The codes of an enumeration of the C interface, by the names that \a nameOf gives them.
function codesOf(nameOf) {
  const codes = {};
  for (let code = 0, name; (name = nameOf(code)) !== 0; ++code) codes[cString(name)] = code;
  return Object.freeze(codes);
}

const kUnits = codesOf(kWasm._mojak_unit_name);
// The library's error codes by their names ('too_few_sections'), and the names by code.
const kCodeNames = Object.keys(codesOf(kWasm._mojak_code_name));
const kUtf16Code = codesOf(kWasm._mojak_encoding_name)['utf-16le'];
const kUtf8Code = codesOf(kWasm._mojak_encoding_name)['utf-8'];
const kAutomatic = codesOf(kWasm._mojak_dictionary_encoding_name).automatic;
// The forms of ruby by name ('html', 'aozora', 'paren'; 'none').
const kRubyForms = codesOf(kWasm._mojak_ruby_form_name);
const kDefaultName = cString(kWasm._mojak_default_dictionary_name());
const kExtension = cString(kWasm._mojak_dictionary_extension());
// The empty line between two paragraphs, and the width that wrap breaks at when given none.
const kBetween = cString(kWasm._mojak_paragraph_separator());
const kDefaultWidth = kWasm._mojak_default_wrap_width();
// The flags of mojak_wrap (mojak_c.h).
const kWrapIndent = 1;
const kWrapNoHang = 2;
// Where a call puts its error and what it makes, and the one text that every call composes into:
// each is read back before the next call, and JavaScript never runs two at once.
const kPlaces = kWasm._malloc(12);
const kErrorPlace = kPlaces;
const kMadePlace = kPlaces + 4;
const kSizePlace = kPlaces + 8;
const kText = kWasm._mojak_text_new();
if (kPlaces === 0 || kText === 0) throw new Error('out of memory');

/// A dictionary that cannot be read or loaded. The message names the file (the name given to
/// the Dictionary) and, where one is concerned, the line.
class DictionaryError extends Error {
  constructor(message, file, line, code) {
    super(message);
    this.name = 'DictionaryError';
    /// What went wrong, as the library names it: 'too_few_sections', 'cannot_read', ...
    this.code = code;
    /// The file concerned.
    this.file = file;
    /// Its line, from 1; undefined when no line is concerned.
    this.line = line;
  }
}

/// The error that the last call left in its place, if it failed: { code, message, file, line }
/// (code by its name, line 0 when none is concerned); the module's is freed.
function failure() {
  const error = kWasm.HEAPU32[kErrorPlace >> 2];
  if (error === 0) return null;
  const found = {
    code: kCodeNames[kWasm._mojak_error_code(error)],
    message: cString(kWasm._mojak_error_text(error)),
    file: cString(kWasm._mojak_error_file(error)),
    line: kWasm._mojak_error_line(error),
  };
  kWasm._mojak_error_free(error);
  return found;
}

/// An Error of \a found, from failure(), with its code.
function errorOf(found) {
  const error = new Error(found.message);
  error.code = found.code;
  return error;
}

/// Throws the error of the last call, if it failed.
function succeeded() {
  const error = failure();
  if (error) throw errorOf(error);
}

/// The text that the last call composed, if it did; throws its error otherwise.
function composed() {
  succeeded();
  const data = kWasm._mojak_text_data(kText);
  return kUtf16.decode(kWasm.HEAPU8.subarray(data, data + kWasm._mojak_text_size(kText)));
}

function typeName(value) {
  return value === null ? 'null' : Array.isArray(value) ? 'array' : typeof value;
}

/// \a value as a whole number from \a low to \a high: a TypeError when it is not a number, a
/// RangeError when it is not whole or out of range.
function wholeNumber(name, value, low, high) {
  if (typeof value !== 'number') {
    throw new TypeError(`${name} must be a number, not ${typeName(value)}`);
  }
  if (!Number.isInteger(value) || value < low || value > high) {
    throw new RangeError(`${name} must be a whole number from ${low} to ${high}, not ${value}`);
  }
  return value;
}

function seedOf(seed) {
  // Without a seed the generator starts as mojak-text's does: from the clock.
  if (seed === undefined) return kWasm._mojak_clock_seed();
  return wholeNumber('seed', seed, 0, kSeedLimit);
}

/// The module's handle of \a value, a \a kind (Dictionary or Composer) that this package made
/// and that was not freed; a TypeError otherwise.
function handleOf(value, kind, name) {
  const handle = typeof value === 'object' && value !== null ? kHandles.get(value) : undefined;
  if (handle !== undefined && value instanceof kind) return handle;
  const what = kFreedOnes.has(value)
    ? `a ${kind.name} that was freed`
    : value instanceof kind
      ? `a ${kind.name} that the package did not make`
      : typeName(value);
  throw new TypeError(`${name} must be a ${kind.name}, not ${what}`);
}

/// Keeps \a handle with \a owner, to be freed by \a free with it or by release().
function own(owner, handle, free) {
  kHandles.set(owner, handle);
  kFreed.register(owner, { free, handle }, owner);
}

/// Frees now the handle that \a owner holds, if it still holds one.
function release(owner, free) {
  const handle = kHandles.get(owner);
  if (handle === undefined) return;
  kHandles.delete(owner);
  kFreed.unregister(owner);
  kFreedOnes.add(owner);
  free(handle);
}

function dictionaryOf(dictionary) {
  if (dictionary === undefined) return Dictionary.installed();
  handleOf(dictionary, Dictionary, 'dictionary');
  return dictionary;
}

function bytesView(bytes) {
  if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes);
  if (ArrayBuffer.isView(bytes)) {
    return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  throw new TypeError(
    `a dictionary is made from a Uint8Array or an ArrayBuffer, not ${typeName(bytes)}`,
  );
}

function checkName(name) {
  if (typeof name !== 'string') throw new TypeError(`name must be a string, not ${typeName(name)}`);
}

function base64Bytes(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/// A loaded phrase dictionary, made from the bytes of a dictionary file (Shift-JIS). It never
/// changes; composers may share it.
/// The dictionary handle \a handle with the readings of \a readings ({ bytes, name }, a table as
/// mojak-readings writes it), as a new handle.
function withReadings(handle, readings) {
  const nameBytes = kUtf8Encoder.encode(readings.name);
  const bytes = new Uint8Array(readings.bytes.length + nameBytes.length);
  bytes.set(readings.bytes);
  bytes.set(nameBytes, readings.bytes.length);
  withBytes(bytes, (address) =>
    kWasm._mojak_readings_parse(address, readings.bytes.length, address + readings.bytes.length,
      kMadePlace, kErrorPlace),
  );
  succeeded();
  const table = kWasm.HEAPU32[kMadePlace >> 2];
  kWasm._mojak_dictionary_with_readings(handle, table, kMadePlace, kErrorPlace);
  kWasm._mojak_readings_free(table);
  succeeded();
  return kWasm.HEAPU32[kMadePlace >> 2];
}

// Only the package gives a dictionary readings: the shipped ones, with the tables made when it
// was built. Dictionary.installed sets them here for the constructor it calls.
let gReadings = undefined;

class Dictionary {
  /// \a bytes: a Uint8Array (or another view, or an ArrayBuffer) holding a dictionary file;
  /// \a name stands for the file in warnings and errors.
  constructor(bytes, name = '<bytes>') {
    const data = bytesView(bytes);
    checkName(name);
    if (name.includes('\0')) throw new TypeError('name must not hold a NUL character');
    const nameBytes = kUtf8Encoder.encode(name);
    const buffer = kWasm._malloc(data.length + nameBytes.length + 1);
    if (buffer === 0) throw new Error('out of memory');
    kWasm.HEAPU8.set(data, buffer);
    kWasm.HEAPU8.set(nameBytes, buffer + data.length);
    kWasm.HEAPU8[buffer + data.length + nameBytes.length] = 0;
    kWasm._mojak_dictionary_parse(
      buffer, data.length, buffer + data.length, kAutomatic, kMadePlace, kErrorPlace,
    );
    kWasm._free(buffer);
    const error = failure();
    if (error) {
      throw new DictionaryError(
        error.message, error.file || name, error.line || undefined, error.code,
      );
    }
    let handle = kWasm.HEAPU32[kMadePlace >> 2];
    if (gReadings !== undefined) {
      const parsed = handle;
      try {
        handle = withReadings(parsed, gReadings);
      } finally {
        kWasm._mojak_dictionary_free(parsed);
      }
    }
    own(this, handle, kWasm._mojak_dictionary_free);
    /// The name it was made with.
    this.name = name;
    /// Phrases in all seven sections.
    this.phraseCount = kWasm._mojak_dictionary_phrase_count(handle);
    /// Sentences in a paragraph, as the dictionary sets it.
    this.sentencesPerParagraph = kWasm._mojak_dictionary_sentences_per_paragraph(handle);
    /// Whether it has the readings of its phrases, which ruby needs.
    this.hasReadings = kWasm._mojak_dictionary_has_readings(handle) === 1;
    /// The setting lines that could not be applied, in file order: { file, line, text }; and
    /// on line 0 what concerns the whole dictionary.
    this.warnings = Object.freeze(
      Array.from({ length: kWasm._mojak_dictionary_warning_count(handle) }, (_, i) => {
        const line = kWasm._mojak_dictionary_warning(handle, i, kMadePlace, kSizePlace);
        const at = kWasm.HEAPU32[kMadePlace >> 2];
        const text = kUtf8.decode(kWasm.HEAPU8.subarray(at, at + kWasm.HEAPU32[kSizePlace >> 2]));
        return Object.freeze({ file: name, line, text });
      }),
    );
    Object.freeze(this);
  }

  /// The dictionary shipped in the package under \a name ("mojak" when none is given).
  static installed(name = kDefaultName) {
    checkName(name);
    if (!Object.hasOwn(kShippedDictionaries, name)) {
      const names = Dictionary.installedNames().join(', ');
      throw new DictionaryError(
        `${name}: no such dictionary in the package (${names})`, name, undefined, 'cannot_read',
      );
    }
    const readings = Object.hasOwn(kShippedReadings, name)
      ? { bytes: base64Bytes(kShippedReadings[name]), name: `${name}.readings` }
      : undefined;
    gReadings = readings;
    try {
      return new Dictionary(base64Bytes(kShippedDictionaries[name]), `${name}${kExtension}`);
    } finally {
      gReadings = undefined;
    }
  }

  /// The names of the dictionaries shipped in the package, sorted.
  static installedNames() {
    return Object.keys(kShippedDictionaries).sort();
  }

  /// Frees its memory in the module now rather than once it is collected. It cannot be used
  /// afterwards; composers made from it go on.
  free() {
    release(this, kWasm._mojak_dictionary_free);
  }
}

/// A stream of sentences from one dictionary and one seed. Each composer has a state of its own.
class Composer {
  /// \a dictionary: a Dictionary (undefined: the shipped "mojak"); \a seed: a whole number from 0
  /// to 4294967295 (undefined: the clock's seed, as mojak-text takes it). A seed below 65536
  /// gives the text that mojak writes with the clock's low 16 bits at that value.
  constructor(dictionary = undefined, seed = undefined) {
    const start = seedOf(seed);
    const source = dictionaryOf(dictionary);
    kWasm._mojak_composer_new(handleOf(source, Dictionary, 'dictionary'), start, kMadePlace,
      kErrorPlace);
    succeeded();
    own(this, kWasm.HEAPU32[kMadePlace >> 2], kWasm._mojak_composer_free);
    /// The Dictionary it composes from.
    this.dictionary = source;
    Object.freeze(this);
  }

  /// The next sentence, ending with the dictionary's full stop.
  sentence() {
    const handle = handleOf(this, Composer, 'this');
    kWasm._mojak_composer_sentence(handle, kUtf16Code, kText, kErrorPlace);
    return composed();
  }

  /// The next paragraph: as many sentences as the dictionary puts in one.
  paragraph() {
    const handle = handleOf(this, Composer, 'this');
    kWasm._mojak_composer_paragraph(handle, kUtf16Code, kText, kErrorPlace);
    return composed();
  }

  /// Frees its memory in the module now rather than once it is collected; it cannot be used
  /// afterwards.
  free() {
    release(this, kWasm._mojak_composer_free);
  }
}

/// The ruby of \a options for \a dictionary: { form, level }, form 'none' when none is asked.
function rubyOf(options, dictionary) {
  const { ruby = 'none', rubyFor } = options;
  if (typeof ruby !== 'string') throw new TypeError(`ruby must be a string, not ${typeName(ruby)}`);
  if (!Object.hasOwn(kRubyForms, ruby)) {
    throw new RangeError(`ruby must be 'html', 'aozora' or 'paren', not '${ruby}'`);
  }
  if (ruby === 'none') {
    if (rubyFor !== undefined) throw new TypeError('rubyFor is given with ruby only');
    return { form: ruby, level: 'all' };
  }
  const level = rubyFor ?? 'all';
  if (typeof level !== 'string') {
    throw new TypeError(`rubyFor must be a string, not ${typeName(level)}`);
  }
  withBytes(kUtf8Encoder.encode(level), (address) => kWasm._mojak_ruby_level(address, kErrorPlace));
  const error = failure();
  if (error) throw error.code === 'invalid_argument' ? new RangeError(error.message) : errorOf(error);
  if (!dictionary.hasReadings) {
    throw errorOf({
      code: 'not_available',
      message: `${dictionary.name}: the dictionary has no readings: ruby needs the readings of ` +
        'its phrases worked out by MeCab when the package is built (the shipped dictionaries ' +
        'have them)',
    });
  }
  return { form: ruby, level };
}

/// The choices of \a options, as compose and composeParagraphs take them: { dictionary, unit,
/// count, seed, ruby }.
function choicesOf(options) {
  if (typeof options !== 'object' || options === null || Array.isArray(options)) {
    throw new TypeError(`options must be an object, not ${typeName(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (!kOptions.includes(key)) throw new TypeError(`unknown option '${key}'`);
  }
  const given = Object.keys(kUnits).filter((unit) => options[unit] !== undefined);
  if (given.length > 1) throw new TypeError('paragraphs, sentences and chars exclude each other');
  const unit = given.length === 1 ? given[0] : 'paragraphs';
  const count = given.length === 1 ? wholeNumber(unit, options[unit], 1, kCountLimit) : 1;
  const seed = seedOf(options.seed);
  const dictionary = dictionaryOf(options.dictionary);
  return { dictionary, unit, count, seed, ruby: rubyOf(options, dictionary) };
}

/// The module's paragraphs of \a choices, kept by the object returned, which release() frees.
function paragraphsOf({ dictionary, unit, count, seed, ruby }) {
  const handle = handleOf(dictionary, Dictionary, 'dictionary');
  if (ruby.form === 'none') {
    kWasm._mojak_paragraphs_new(handle, kUnits[unit], BigInt(count), seed, kUtf16Code, kMadePlace,
      kErrorPlace);
  } else {
    withBytes(kUtf8Encoder.encode(ruby.level), (level) =>
      kWasm._mojak_paragraphs_new_ruby(handle, kUnits[unit], BigInt(count), seed, kUtf16Code,
        kRubyForms[ruby.form], level, kMadePlace, kErrorPlace),
    );
  }
  succeeded();
  const paragraphs = {};
  own(paragraphs, kWasm.HEAPU32[kMadePlace >> 2], kWasm._mojak_paragraphs_free);
  return paragraphs;
}

/// The next paragraph of \a paragraphs, from paragraphsOf; null once they are all given.
function nextParagraph(paragraphs) {
  const handle = kHandles.get(paragraphs);
  if (kWasm._mojak_paragraphs_done(handle)) return null;
  kWasm._mojak_paragraphs_next(handle, kText, kErrorPlace);
  return composed();
}

function* paragraphsFrom(paragraphs) {
  try {
    for (let paragraph; (paragraph = nextParagraph(paragraphs)) !== null; ) yield paragraph;
  } finally {
    release(paragraphs, kWasm._mojak_paragraphs_free);
  }
}

/// The paragraphs of the text that compose gives for the same \a options, one at a time as
/// they are asked for: a text of any length, each paragraph composed when it is reached.
function composeParagraphs(options = {}) {
  return paragraphsFrom(paragraphsOf(choicesOf(options)));
}

/// True when \a choices can only come to more than compose returns: more characters than
/// maxLength, or more line feeds alone than a string holds.
function surelyTooLong({ dictionary, unit, count }) {
  if (unit === 'chars') return count > maxLength;
  const perParagraph = unit === 'paragraphs' ? 1 : Math.max(1, dictionary.sentencesPerParagraph);
  return kBetween.length * (Math.ceil(count / perParagraph) - 1) > kStringLimit;
}

function tooLong(what) {
  return new RangeError(
    `${what} is longer than the ${maxLength} characters that one text holds ` +
      '(composeParagraphs gives it paragraph by paragraph)',
  );
}

/// The whole text that mojak-text prints for the same choices, without its last line feed:
/// paragraphs separated by an empty line. \a options: dictionary (a Dictionary; the shipped
/// "mojak" when none is given), seed (as for Composer), and at most one length, paragraphs,
/// sentences or chars (one paragraph when none is given). A text of more than maxLength
/// characters is a RangeError: at once when its length says so, else when composing reaches it.
function compose(options = {}) {
  const choices = choicesOf(options);
  if (surelyTooLong(choices)) throw tooLong(`a text of ${choices.count} ${choices.unit}`);
  const paragraphs = paragraphsOf(choices);
  try {
    const parts = [];
    let characters = 0;
    for (let paragraph; (paragraph = nextParagraph(paragraphs)) !== null; ) {
      characters += paragraph.length;
      const length = characters + kBetween.length * parts.length;
      if (characters > maxLength || length > kStringLimit) {
        throw tooLong(`the text of ${choices.count} ${choices.unit}`);
      }
      parts.push(paragraph);
    }
    return parts.join(kBetween);
  } finally {
    release(paragraphs, kWasm._mojak_paragraphs_free);
  }
}

/// \a bytes copied into the module, a NUL after them, and \a use called with their address; the
/// copy is freed after.
function withBytes(bytes, use) {
  const address = kWasm._malloc(bytes.length + 1);
  if (address === 0) throw new RangeError('out of memory');
  try {
    kWasm.HEAPU8.set(bytes, address);
    kWasm.HEAPU8[address + bytes.length] = 0;
    return use(address);
  } finally {
    kWasm._free(address);
  }
}

/// The lines of \a paragraph broken at \a options.width full-width characters (a half-width
/// one counts half; the library's default when not given), an ideographic space first when
/// \a options.indent, by the Japanese rules for line breaks: 、。，． may hang past the width
/// (unless \a options.hang is false: then the character before such a mark goes down with it),
/// a character that may not begin a line takes the one before it along, an opening bracket never
/// ends a line. The lines joined give back the paragraph, with the indent in front.
function wrap(paragraph, options = {}) {
  if (typeof paragraph !== 'string') {
    throw new TypeError(`paragraph must be a string, not ${typeName(paragraph)}`);
  }
  if (typeof options !== 'object' || options === null || Array.isArray(options)) {
    throw new TypeError(`options must be an object, not ${typeName(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (!kWrapOptions.includes(key)) throw new TypeError(`unknown option '${key}'`);
  }
  const { width = kDefaultWidth, indent = false, hang = true } = options;
  wholeNumber('width', width, 1, kWidthLimit);
  for (const [name, value] of [['indent', indent], ['hang', hang]]) {
    if (typeof value !== 'boolean') {
      throw new TypeError(`${name} must be a boolean, not ${typeName(value)}`);
    }
  }
  const flags = (indent ? kWrapIndent : 0) | (hang ? 0 : kWrapNoHang);
  const bytes = kUtf8Encoder.encode(paragraph);
  withBytes(bytes, (address) =>
    kWasm._mojak_wrap(address, bytes.length, width, flags, kUtf8Code, kMadePlace,
      kErrorPlace),
  );
  succeeded();
  const lines = kWasm.HEAPU32[kMadePlace >> 2];
  try {
    return Array.from({ length: kWasm._mojak_lines_count(lines) }, (_, i) => {
      const at = kWasm._mojak_lines_line(lines, i, kSizePlace);
      return kUtf8.decode(kWasm.HEAPU8.subarray(at, at + kWasm.HEAPU32[kSizePlace >> 2]));
    });
  } finally {
    kWasm._mojak_lines_free(lines);
  }
}

/// The bytes of the file at \a path, under Node; a DictionaryError when it cannot be read.
function fileBytes(path) {
  const fs =
    globalThis.process?.getBuiltinModule?.('node:fs') ??
    (typeof require === 'function' ? require('node:fs') : undefined);
  if (!fs) throw new TypeError('a file is checked by its path under Node only: give its bytes');
  try {
    return fs.readFileSync(path);
  } catch (error) {
    throw new DictionaryError(`${path}: ${error.message}`, path, undefined, 'cannot_read');
  }
}

/// What a dictionary's writer should see to in the dictionary file \a source (its bytes, or
/// under Node its path), read as a Dictionary reads it; \a name stands for the file (its path,
/// or '<bytes>', when none is given). { problems, predicates }, each a list of { file, line,
/// message } in the order of the lines: problems are what keeps the file from loading or makes
/// it compose other than it reads, predicates every predicate with its joined form.
function check(source, name = typeof source === 'string' ? source : '<bytes>') {
  const data = typeof source === 'string' ? fileBytes(source) : bytesView(source);
  checkName(name);
  if (name.includes('\0')) throw new TypeError('name must not hold a NUL character');
  const nameBytes = kUtf8Encoder.encode(name);
  const bytes = new Uint8Array(data.length + nameBytes.length + 1);
  bytes.set(data);
  bytes.set(nameBytes, data.length);
  withBytes(bytes, (address) =>
    kWasm._mojak_check_bytes(address, data.length, address + data.length, kAutomatic, kMadePlace,
      kErrorPlace),
  );
  const error = failure();
  if (error) {
    throw new DictionaryError(error.message, error.file || name, error.line || undefined,
      error.code);
  }
  const report = kWasm.HEAPU32[kMadePlace >> 2];
  const findings = (count, finding) =>
    Object.freeze(
      Array.from({ length: count(report) }, (_, i) => {
        const line = finding(report, i, kMadePlace, kSizePlace);
        const at = kWasm.HEAPU32[kMadePlace >> 2];
        const message = kUtf8.decode(kWasm.HEAPU8.subarray(at, at + kWasm.HEAPU32[kSizePlace >> 2]));
        return Object.freeze({ file: name, line, message });
      }),
    );
  try {
    return Object.freeze({
      problems: findings(kWasm._mojak_check_problem_count, kWasm._mojak_check_problem),
      predicates: findings(kWasm._mojak_check_predicate_count, kWasm._mojak_check_predicate),
    });
  } finally {
    kWasm._mojak_check_free(report);
  }
}

// --- Manuscript sheets -------------------------------------------------------------------------

const kSheetOptions = Object.freeze(['columns', 'rows']);
// The size of a sheet when none is given: 20 x 20, the sheet of 400 squares.
const kSheetSide = 20;
// Where mojak_count_sheets puts its five 64-bit counts.
const kCountPlace = kWasm._malloc(40);
if (kCountPlace === 0) throw new Error('out of memory');

/// \a text as UTF-8 and the size of the sheet in \a options, checked: a TypeError for what is
/// not a string, an object or a number, a RangeError for a size that is not whole.
function sheetOf(text, options) {
  if (typeof text !== 'string') throw new TypeError(`text must be a string, not ${typeName(text)}`);
  if (typeof options !== 'object' || options === null || Array.isArray(options)) {
    throw new TypeError(`options must be an object, not ${typeName(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (!kSheetOptions.includes(key)) throw new TypeError(`unknown option '${key}'`);
  }
  const { columns = kSheetSide, rows = kSheetSide } = options;
  wholeNumber('columns', columns, 0, kWidthLimit);
  wholeNumber('rows', rows, 0, kWidthLimit);
  return { bytes: kUtf8Encoder.encode(text), columns, rows };
}

/// Throws the error of the last call, if it failed: a size of sheet that the library cannot lay
/// out as a RangeError, with the library's message.
function laidOut() {
  const error = failure();
  if (!error) return;
  if (error.code === 'invalid_argument') throw new RangeError(error.message);
  throw errorOf(error);
}

/// The \a size bytes at \a at in the module's memory, as a string.
function utf8At(at, size) {
  return kUtf8.decode(kWasm.HEAPU8.subarray(at, at + size));
}

/// The lines of \a text on manuscript sheets (原稿用紙) of \a options.columns squares a line and
/// \a options.rows lines a sheet (20 x 20 when not given), as mojak-text --genko lays them out:
/// one paragraph beginning each line with an empty square, a comma, full stop or closing bracket
/// that would begin a line hung in the last square of the line before. Each line is { text,
/// squares }, each square { body, marks, halfWidth }: the character it holds ('' for a mark in a
/// square of its own, U+3000 for an indent), the marks in its upper right as vertical writing
/// sets them, and whether the body is half-width characters (two share a square).
function layout(text, options = {}) {
  const { bytes, columns, rows } = sheetOf(text, options);
  withBytes(bytes, (address) =>
    kWasm._mojak_manuscript_new(address, bytes.length, columns, rows, kUtf8Code, kMadePlace,
      kErrorPlace),
  );
  laidOut();
  const manuscript = kWasm.HEAPU32[kMadePlace >> 2];
  const sized = (at) => utf8At(at, kWasm.HEAPU32[kSizePlace >> 2]);
  try {
    return Object.freeze(
      Array.from({ length: kWasm._mojak_manuscript_line_count(manuscript) }, (_, line) => {
        const squares = Array.from(
          { length: kWasm._mojak_manuscript_square_count(manuscript, line) },
          (_, square) =>
            Object.freeze({
              body: sized(kWasm._mojak_manuscript_square_body(manuscript, line, square,
                kSizePlace)),
              marks: sized(kWasm._mojak_manuscript_square_marks(manuscript, line, square,
                kSizePlace)),
              halfWidth: kWasm._mojak_manuscript_square_half_width(manuscript, line, square) !== 0,
            }),
        );
        const lineText = sized(kWasm._mojak_manuscript_line(manuscript, line, kSizePlace));
        return Object.freeze({ text: lineText, squares: Object.freeze(squares) });
      }),
    );
  } finally {
    kWasm._mojak_manuscript_free(manuscript);
  }
}

/// How long \a text is on manuscript sheets of \a options (as layout takes them), as
/// mojak-text --count-sheets counts it: { characters, lines, sheets, squaresLeft, kanji } (kanji:
/// the characters that are kanji, 々 among them).
function countSheets(text, options = {}) {
  const { bytes, columns, rows } = sheetOf(text, options);
  withBytes(bytes, (address) =>
    kWasm._mojak_count_sheets(address, bytes.length, columns, rows, kUtf8Code, kCountPlace,
      kErrorPlace),
  );
  laidOut();
  const count = (i) => {
    const at = (kCountPlace >> 2) + 2 * i;
    return kWasm.HEAPU32[at] + kWasm.HEAPU32[at + 1] * 2 ** 32;
  };
  return Object.freeze({ characters: count(0), lines: count(1), sheets: count(2),
    squaresLeft: count(3), kanji: count(4) });
}

const version = cString(kWasm._mojak_version());
