// Compiled by run.sh with tsc against the installed package: its declarations as an ES module
// sees them, for right uses and for wrong ones that they must refuse.
import { compose, Composer, Dictionary, DictionaryError, version } from "mojak";
import type { ComposeOptions, Warning } from "mojak";

const options: ComposeOptions = { seed: 42, chars: 200 };
const text: string = compose(options) + compose() + version;
const dictionary: Dictionary = new Dictionary(new Uint8Array(0), "words.mj1");
const composer = new Composer(Dictionary.installed("polite"), 7);
const more: string = composer.sentence() + composer.paragraph() + composer.dictionary.name;
const warnings: readonly Warning[] = dictionary.warnings;
const names: string[] = Dictionary.installedNames();
const counts: number = dictionary.phraseCount + dictionary.sentencesPerParagraph;
function where(error: unknown): number | undefined {
  return error instanceof DictionaryError ? error.line : undefined;
}

// @ts-expect-error: a length is a number
compose({ chars: "200" });
// @ts-expect-error: no such option
compose({ seeds: 42 });
// @ts-expect-error: a dictionary is made from bytes, not from a file name
new Dictionary("words.mj1");
// @ts-expect-error: a composer takes a Dictionary
new Composer(new Uint8Array(0));

export { text, more, warnings, names, counts, where };
