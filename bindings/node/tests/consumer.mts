// Compiled by run.sh with tsc against the installed package: its declarations as an ES module
// sees them, for right uses and for wrong ones that they must refuse.
import { check, compose, composeParagraphs, Composer, countSheets, Dictionary, DictionaryError, layout, maxLength, version, wrap } from "mojak";
import type { CheckReport, ComposeOptions, ErrorCode, ManuscriptLine, SheetCount, Warning } from "mojak";

const options: ComposeOptions = { seed: 42, chars: 200 };
const text: string = compose(options) + compose() + version;
const dictionary: Dictionary = new Dictionary(new Uint8Array(0), "words.mj1");
const composer = new Composer(Dictionary.installed("polite"), 7);
const more: string = composer.sentence() + composer.paragraph() + composer.dictionary.name;
const warnings: readonly Warning[] = dictionary.warnings;
const names: string[] = Dictionary.installedNames();
const counts: number = dictionary.phraseCount + dictionary.sentencesPerParagraph;
const paragraphs: string[] = [...composeParagraphs({ chars: maxLength * 2 })].slice(0, 1);
const lines: string[] = wrap(text, { width: 20, indent: true });
const report: CheckReport = check(new Uint8Array(0), "words.mj1");
const found: string = check("words.mj1").problems.map((p) => `${p.file}:${p.line}: ${p.message}`).join();
const sheet: readonly ManuscriptLine[] = layout(text, { columns: 20, rows: 10 });
const marks: string = sheet.map((line) => line.squares.map((s) => s.marks).join()).join();
const counted: SheetCount = countSheets(text);
const left: number = counted.squaresLeft + counted.sheets;
dictionary.free();
function code(error: unknown): ErrorCode | undefined {
  return error instanceof DictionaryError ? error.code : undefined;
}
function where(error: unknown): number | undefined {
  return error instanceof DictionaryError ? error.line : undefined;
}

// @ts-expect-error: a length is a number
compose({ chars: "200" });
// @ts-expect-error: no such option
compose({ seeds: 42 });
// @ts-expect-error: a dictionary is made from bytes, not from a file name
new Dictionary("words.mj1");
// @ts-expect-error: a width is a number
wrap(text, { width: "20" });
// @ts-expect-error: a sheet's size is a number
layout(text, { columns: "20" });
// @ts-expect-error: no such count
countSheets(text).squares;
// @ts-expect-error: no such code
const wrong: ErrorCode = "too_short";
// @ts-expect-error: a composer takes a Dictionary
new Composer(new Uint8Array(0));

export { text, more, warnings, names, counts, where, paragraphs, lines, report, found, code, wrong, marks, left };
