// The package's API over the WebAssembly module's C interface (mojak_c.h): dictionaries,
// composers and whole texts. bindings/node/build puts before it the module's loader
// (create_mojak_module) and the shipped dictionaries (kShippedDictionaries).

const kSeedLimit = 0xffffffff;
const kCountLimit = 0xffffffff;
const kOptions = Object.freeze(['dictionary', 'seed', 'paragraphs', 'sentences', 'chars']);

// Compiled and started here, once: the instance is the memory that every dictionary and composer
// lives in, each in an allocation of its own.
const kWasm = create_mojak_module({});
const kUtf8 = new TextDecoder('utf-8');
// Composed text comes from the module in UTF-16, the code units of a JavaScript string, which
// decode several times faster than UTF-8 does.
const kUtf16 = new TextDecoder('utf-16le');
const kUtf8Encoder = new TextEncoder();
// A dictionary's or a composer's allocation is freed once JavaScript no longer holds it.
const kFreed = new FinalizationRegistry(({ free, handle }) => free(handle));
const kHandle = Symbol('mojak handle');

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
const kUtf16Code = codesOf(kWasm._mojak_encoding_name)['utf-16le'];
const kAutomatic = codesOf(kWasm._mojak_dictionary_encoding_name).automatic;
const kDefaultName = cString(kWasm._mojak_default_dictionary_name());
const kExtension = cString(kWasm._mojak_dictionary_extension());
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
  constructor(message, file, line) {
    super(message);
    this.name = 'DictionaryError';
    /// The file concerned.
    this.file = file;
    /// Its line, from 1; undefined when no line is concerned.
    this.line = line;
  }
}

/// The error that the last call left in its place, if it failed: { message, file, line } (line
/// 0 when none is concerned); the module's is freed.
function failure() {
  const error = kWasm.HEAPU32[kErrorPlace >> 2];
  if (error === 0) return null;
  const found = {
    message: cString(kWasm._mojak_error_text(error)),
    file: cString(kWasm._mojak_error_file(error)),
    line: kWasm._mojak_error_line(error),
  };
  kWasm._mojak_error_free(error);
  return found;
}

/// The text that the last call composed, if it did; throws its error otherwise.
function composed() {
  const error = failure();
  if (error) throw new Error(error.message);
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

function dictionaryOf(dictionary) {
  if (dictionary === undefined) return Dictionary.installed();
  if (!(dictionary instanceof Dictionary)) {
    throw new TypeError(`dictionary must be a Dictionary, not ${typeName(dictionary)}`);
  }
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
      throw new DictionaryError(error.message, error.file || name, error.line || undefined);
    }
    const handle = kWasm.HEAPU32[kMadePlace >> 2];
    kFreed.register(this, { free: kWasm._mojak_dictionary_free, handle });
    Object.defineProperty(this, kHandle, { value: handle });
    /// The name it was made with.
    this.name = name;
    /// Phrases in all seven sections.
    this.phraseCount = kWasm._mojak_dictionary_phrase_count(handle);
    /// Sentences in a paragraph, as the dictionary sets it.
    this.sentencesPerParagraph = kWasm._mojak_dictionary_sentences_per_paragraph(handle);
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
      throw new DictionaryError(`${name}: no such dictionary in the package (${names})`, name);
    }
    return new Dictionary(base64Bytes(kShippedDictionaries[name]), `${name}${kExtension}`);
  }

  /// The names of the dictionaries shipped in the package, sorted.
  static installedNames() {
    return Object.keys(kShippedDictionaries).sort();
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
    kWasm._mojak_composer_new(source[kHandle], start, kMadePlace, kErrorPlace);
    const error = failure();
    if (error) throw new Error(error.message);
    const handle = kWasm.HEAPU32[kMadePlace >> 2];
    kFreed.register(this, { free: kWasm._mojak_composer_free, handle });
    Object.defineProperty(this, kHandle, { value: handle });
    /// The Dictionary it composes from.
    this.dictionary = source;
    Object.freeze(this);
  }

  /// The next sentence, ending with the dictionary's full stop.
  sentence() {
    kWasm._mojak_composer_sentence(this[kHandle], kUtf16Code, kText, kErrorPlace);
    return composed();
  }

  /// The next paragraph: as many sentences as the dictionary puts in one.
  paragraph() {
    kWasm._mojak_composer_paragraph(this[kHandle], kUtf16Code, kText, kErrorPlace);
    return composed();
  }
}

/// The whole text that mojak-text prints for the same choices, without its last line feed:
/// paragraphs separated by an empty line. \a options: dictionary (a Dictionary; the shipped
/// "mojak" when none is given), seed (as for Composer), and at most one length, paragraphs,
/// sentences or chars (one paragraph when none is given).
function compose(options = {}) {
  if (typeof options !== 'object' || options === null || Array.isArray(options)) {
    throw new TypeError(`options must be an object, not ${typeName(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (!kOptions.includes(key)) throw new TypeError(`unknown option '${key}'`);
  }
  const given = Object.keys(kUnits).filter((unit) => options[unit] !== undefined);
  if (given.length > 1) throw new TypeError('paragraphs, sentences and chars exclude each other');
  const unit = given.length === 1 ? given[0] : 'paragraphs';
  const count =
    given.length === 1 ? wholeNumber(unit, options[unit], 1, kCountLimit) : 1;
  const seed = seedOf(options.seed);
  const dictionary = dictionaryOf(options.dictionary);
  kWasm._mojak_compose(
    dictionary[kHandle], kUnits[unit], BigInt(count), seed, kUtf16Code, kText, kErrorPlace,
  );
  return composed();
}

const version = cString(kWasm._mojak_version());
