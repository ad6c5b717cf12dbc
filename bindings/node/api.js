// The package's API over the WebAssembly module: dictionaries, composers and whole texts.
// bindings/node/build puts before it the module's loader (create_mojak_module), the web page's
// Shift-JIS conversion (decode_shift_jis) and the shipped dictionaries (kShippedDictionaries).

const kSeedLimit = 0xffffffff;
const kCountLimit = 0xffffffff;
const kUnits = Object.freeze({ paragraphs: 0, sentences: 1, chars: 2 });
const kOptions = Object.freeze(['dictionary', 'seed', 'paragraphs', 'sentences', 'chars']);

// Compiled and started here, once: the instance is the memory that every dictionary and composer
// lives in, each in an allocation of its own.
const kWasm = create_mojak_module({});
const kUtf8 = new TextDecoder('utf-8');
const kUtf8Encoder = new TextEncoder();
// A dictionary's or a composer's allocation is freed once JavaScript no longer holds it.
const kFreed = new FinalizationRegistry(({ free, handle }) => free(handle));
const kHandle = Symbol('mojak handle');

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

/// Runs \a use with a fresh text of the module's, freed afterwards.
function withText(use) {
  const text = kWasm._mojak_web_text_new();
  try {
    return use(text);
  } finally {
    kWasm._mojak_web_text_free(text);
  }
}

/// A copy of the \a size bytes at \a data in the module's memory.
const copyOf = (data, size) => kWasm.HEAPU8.slice(data, data + size);
const bytesOf = (text) =>
  copyOf(kWasm._mojak_web_text_data(text), kWasm._mojak_web_text_size(text));

/// Runs \a use with the addresses of two words of the module's memory, which it reads back as
/// { first, second } once \a use has filled them.
function withWords(use) {
  const words = kWasm._malloc(8);
  if (words === 0) throw new Error('out of memory');
  try {
    const result = use(words, words + 4);
    return { result, first: kWasm.HEAPU32[words >> 2], second: kWasm.HEAPU32[(words >> 2) + 1] };
  } finally {
    kWasm._free(words);
  }
}

/// The error of a dictionary named \a file that the library refused with \a message, which
/// reads "FILE:LINE: message" or "FILE: message".
function dictionaryError(message, file) {
  const line = message.startsWith(`${file}:`) && /^(\d+): /.exec(message.slice(file.length + 1));
  return new DictionaryError(message, file, line ? Number(line[1]) : undefined);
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
  // Without a seed the generator starts as mojak-text's does: from the clock's low 16 bits.
  if (seed === undefined) return Math.floor(Date.now() / 1000) & 0xffff;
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
    let handle;
    try {
      kWasm.HEAPU8.set(data, buffer);
      kWasm.HEAPU8.set(nameBytes, buffer + data.length);
      kWasm.HEAPU8[buffer + data.length + nameBytes.length] = 0;
      handle = withText((text) => {
        const made = kWasm._mojak_web_parse(buffer, data.length, buffer + data.length, text);
        if (made === 0) throw dictionaryError(kUtf8.decode(bytesOf(text)), name);
        return made;
      });
    } finally {
      kWasm._free(buffer);
    }
    kFreed.register(this, { free: kWasm._mojak_web_dictionary_free, handle });
    Object.defineProperty(this, kHandle, { value: handle });
    /// The name it was made with.
    this.name = name;
    /// Phrases in all seven sections.
    this.phraseCount = kWasm._mojak_node_dictionary_phrases(handle);
    /// Sentences in a paragraph, as the dictionary sets it.
    this.sentencesPerParagraph = kWasm._mojak_node_dictionary_sentences(handle);
    /// The setting lines that could not be applied, in file order: { file, line, text }.
    this.warnings = Object.freeze(
      Array.from({ length: kWasm._mojak_node_dictionary_warnings(handle) }, (_, i) => {
        const warning = withWords((text, size) =>
          kWasm._mojak_node_dictionary_warning(handle, i, text, size),
        );
        const text = kUtf8.decode(copyOf(warning.first, warning.second));
        return Object.freeze({ file: name, line: warning.result, text });
      }),
    );
    Object.freeze(this);
  }

  /// The dictionary shipped in the package under \a name ("mojak" when none is given).
  static installed(name = 'mojak') {
    checkName(name);
    if (!Object.hasOwn(kShippedDictionaries, name)) {
      const names = Dictionary.installedNames().join(', ');
      throw new DictionaryError(`${name}: no such dictionary in the package (${names})`, name);
    }
    return new Dictionary(base64Bytes(kShippedDictionaries[name]), `${name}.mj1`);
  }

  /// The names of the dictionaries shipped in the package, sorted.
  static installedNames() {
    return Object.keys(kShippedDictionaries).sort();
  }
}

/// A stream of sentences from one dictionary and one seed. Each composer has a state of its own.
class Composer {
  /// \a dictionary: a Dictionary (undefined: the shipped "mojak"); \a seed: a whole number from 0
  /// to 4294967295 (undefined: the clock's seconds, as mojak-text takes them). A seed below 65536
  /// gives the text that mojak writes with the clock's low 16 bits at that value.
  constructor(dictionary = undefined, seed = undefined) {
    const start = seedOf(seed);
    const source = dictionaryOf(dictionary);
    const handle = kWasm._mojak_node_composer_new(source[kHandle], start);
    if (handle === 0) throw new Error('out of memory');
    kFreed.register(this, { free: kWasm._mojak_node_composer_free, handle });
    Object.defineProperty(this, kHandle, { value: handle });
    /// The Dictionary it composes from.
    this.dictionary = source;
    Object.freeze(this);
  }

  /// The next sentence, ending with the dictionary's full stop.
  sentence() {
    return this.#next(0);
  }

  /// The next paragraph: as many sentences as the dictionary puts in one.
  paragraph() {
    return this.#next(1);
  }

  #next(paragraph) {
    const next = withWords((size) =>
      kWasm._mojak_node_composer_next(this[kHandle], paragraph, size),
    );
    if (next.result === 0) throw new Error('out of memory');
    try {
      return decode_shift_jis(copyOf(next.result, next.first));
    } finally {
      kWasm._free(next.result);
    }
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
  return withText((text) => {
    if (!kWasm._mojak_web_compose(dictionary[kHandle], kUnits[unit], count, seed, text)) {
      throw new Error(kUtf8.decode(bytesOf(text)));
    }
    return decode_shift_jis(bytesOf(text));
  });
}

const version = kVersion;
