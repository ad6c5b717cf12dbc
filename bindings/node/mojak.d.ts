// TypeScript declarations of the npm package mojak (its ES module and its CommonJS entry alike).

/** The library's version, as mojak-text --version prints it. */
export declare const version: string;

/**
 * The most characters that compose returns (268435456), counted as `chars` counts them, line
 * feeds not counted; composeParagraphs gives a longer text.
 */
export declare const maxLength: number;

/** What went wrong, as the library names it. */
export type ErrorCode =
  | "cannot_read"
  | "too_few_sections"
  | "too_many_phrases"
  | "out_of_memory"
  | "invalid_argument"
  | "not_shift_jis"
  | "invalid_utf8"
  | "unsupported_encoding"
  | "empty_text"
  | "too_large"
  | "moved_from"
  | "not_available";

/** An error of the library (a dictionary that composes no characters), with its code. */
export interface MojakError extends Error {
  readonly code: ErrorCode;
}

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
  /** What went wrong: "cannot_read", "too_few_sections", "not_shift_jis", ... */
  readonly code: ErrorCode;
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
  /**
   * Whether it has the readings of its phrases, which ruby needs: the shipped dictionaries have
   * them, worked out by MeCab when the package was built; one made from bytes has none.
   */
  readonly hasReadings: boolean;
  /** Frees its memory now; it cannot be used afterwards, composers made from it go on. */
  free(): void;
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
  /** Frees its memory now; it cannot be used afterwards. */
  free(): void;
}

/**
 * What compose composes; at most one of paragraphs, sentences and chars, each a whole number
 * from 1 to 4294967295 (compose: a text of at most maxLength characters).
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
  /**
   * Ruby (furigana) over the words with kanji: "html" (<ruby>漢字<rp>（</rp><rt>かんじ</rt>
   * <rp>）</rp></ruby>, the text's own & < > escaped), "aozora" (｜漢字《かんじ》) or "paren"
   * (漢字（かんじ）); none when not given. The text is the same, its length counted without the
   * ruby. Only a dictionary with readings takes it (an Error with code "not_available" else).
   */
  ruby?: RubyForm;
  /**
   * Which words get ruby: "all" (when not given), "joyo" (those with a kanji outside the 常用漢字
   * list) or "grade:1" to "grade:6" (those with a kanji not taught by that school grade).
   */
  rubyFor?: RubyLevel;
}

/** How ruby is written into a text. */
export type RubyForm = "html" | "aozora" | "paren" | "none";
/** Which words get ruby. */
export type RubyLevel =
  | "all"
  | "joyo"
  | "grade:1"
  | "grade:2"
  | "grade:3"
  | "grade:4"
  | "grade:5"
  | "grade:6";

/**
 * The whole text that mojak-text prints for the same choices, without its last line feed:
 * paragraphs separated by an empty line; one paragraph when no length is given.
 * A text of more than maxLength characters is a RangeError, at once when its length says so.
 */
export declare function compose(options?: ComposeOptions): string;

/**
 * The paragraphs of the text that compose gives for the same options, one at a time as they are
 * asked for, of any length: joined with "\n\n" they are compose's text.
 */
export declare function composeParagraphs(options?: ComposeOptions): Generator<string, void, undefined>;

/** How wrap breaks a paragraph. */
export interface WrapOptions {
  /** The longest line in full-width characters (a half-width one counts half); 40 when not given. */
  width?: number;
  /** An ideographic space first, as a paragraph's indent. */
  indent?: boolean;
  /**
   * Whether 、。，． may hang one column past the width (true when not given); false keeps every
   * line within the width, the character before such a mark going down with it.
   */
  hang?: boolean;
}

/**
 * The lines of paragraph by the Japanese rules for line breaks (、。，． may hang past the width);
 * joined, they give back the paragraph, with the indent in front.
 */
export declare function wrap(paragraph: string, options?: WrapOptions): string[];

/** Something in a dictionary file that its writer should see. */
export interface Finding {
  readonly file: string;
  /** From 1. */
  readonly line: number;
  readonly message: string;
}

/** What check finds, each list in the order of the lines. */
export interface CheckReport {
  /** What keeps the file from loading, or makes it compose other than it reads. */
  readonly problems: readonly Finding[];
  /** Every predicate with the form it takes in a joined clause. */
  readonly predicates: readonly Finding[];
}

/**
 * Checks a dictionary file: its bytes, or under Node its path; name stands for the file (the
 * path, or "<bytes>", when not given).
 */
export declare function check(
  source: Uint8Array | ArrayBufferView | ArrayBuffer | string,
  name?: string,
): CheckReport;

/** The size of a manuscript sheet: 20 x 20 when not given. */
export interface SheetOptions {
  /** Squares in a line, 2 to 10000. */
  columns?: number;
  /** Lines in a sheet, 1 to 10000. */
  rows?: number;
}

/** A square of a manuscript line. */
export interface ManuscriptSquare {
  /** The character it holds: "" for a mark in a square of its own, U+3000 for an indent. */
  readonly body: string;
  /** The marks set in its upper right as vertical writing places them. */
  readonly marks: string;
  /** The body is half-width characters (two share a square), set across the line. */
  readonly halfWidth: boolean;
}

/** A line of a manuscript sheet. */
export interface ManuscriptLine {
  /** The squares' characters in order, the indent as U+3000. */
  readonly text: string;
  readonly squares: readonly ManuscriptSquare[];
}

/** How long a text is on manuscript sheets. */
export interface SheetCount {
  /** The text's characters, without indents and line ends. */
  readonly characters: number;
  /** The manuscript lines it takes. */
  readonly lines: number;
  /** The lines divided by the rows, rounded up. */
  readonly sheets: number;
  /** The squares after its last character on its last sheet. */
  readonly squaresLeft: number;
  /** The characters that are kanji (々 among them). */
  readonly kanji: number;
}

/**
 * The lines of text on manuscript sheets, as mojak-text --genko lays them out: one paragraph
 * beginning each line with an empty square, a mark that would begin a line hung in the last
 * square of the line before.
 */
export declare function layout(text: string, options?: SheetOptions): readonly ManuscriptLine[];

/** How long text is on manuscript sheets, as mojak-text --count-sheets counts it. */
export declare function countSheets(text: string, options?: SheetOptions): SheetCount;
