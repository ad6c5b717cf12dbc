// TypeScript declarations of the npm package mojak (its ES module and its CommonJS entry alike).

/** The library's version, as mojak-text --version prints it. */
export declare const version: string;

/**
 * A setting line of a dictionary that could not be applied; loading went on without it. On line
 * 0: something of the whole dictionary, which text tells.
 */
export interface Warning {
  readonly file: string;
  /** From 1; 0 for the whole dictionary. */
  readonly line: number;
  readonly text: string;
}

/** A dictionary that cannot be read or loaded; the message names the file and the line. */
export declare class DictionaryError extends Error {
  readonly name: "DictionaryError";
  /** The name the dictionary was given. */
  readonly file: string;
  /** The line concerned, from 1; undefined when none is. */
  readonly line: number | undefined;
}

/** A loaded phrase dictionary (a Shift-JIS dictionary file); it never changes. */
export declare class Dictionary {
  /** Loads the dictionary file held in bytes; name stands for the file in warnings and errors. */
  constructor(bytes: Uint8Array | ArrayBufferView | ArrayBuffer, name?: string);
  /** The dictionary shipped in the package under name ("mojak" when none is given). */
  static installed(name?: string): Dictionary;
  /** The names of the dictionaries shipped in the package, sorted. */
  static installedNames(): string[];
  readonly name: string;
  /** Phrases in all seven sections. */
  readonly phraseCount: number;
  /** Sentences in a paragraph, as the dictionary sets it. */
  readonly sentencesPerParagraph: number;
  /** The setting lines that could not be applied, in file order, and what concerns the whole. */
  readonly warnings: readonly Warning[];
}

/** A stream of sentences from one dictionary and one seed. */
export declare class Composer {
  /**
   * dictionary: the shipped "mojak" when undefined; seed: a whole number from 0 to 4294967295,
   * or undefined for the clock's seconds (their low 16 bits), as mojak-text takes them.
   */
  constructor(dictionary?: Dictionary, seed?: number);
  readonly dictionary: Dictionary;
  /** The next sentence, ending with the dictionary's full stop. */
  sentence(): string;
  /** The next paragraph: as many sentences as the dictionary puts in one. */
  paragraph(): string;
}

/**
 * What compose composes; at most one of paragraphs, sentences and chars, each a whole number
 * from 1 to 4294967295.
 */
export interface ComposeOptions {
  /** The shipped "mojak" when not given. */
  dictionary?: Dictionary;
  /** 0 to 4294967295; the clock's low 16 bits when not given. */
  seed?: number;
  paragraphs?: number;
  /** In paragraphs as long as the dictionary makes them; the last may be shorter. */
  sentences?: number;
  /** Exactly this many characters, cut so that the text ends with the full stop. */
  chars?: number;
}

/**
 * The whole text that mojak-text prints for the same choices, without its last line feed:
 * paragraphs separated by an empty line; one paragraph when no length is given.
 */
export declare function compose(options?: ComposeOptions): string;
