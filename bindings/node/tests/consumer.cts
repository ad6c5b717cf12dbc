// Compiled by run.sh with tsc against the installed package: its declarations as CommonJS
// sees them.
import mojak = require("mojak");

const text: string = mojak.compose({ dictionary: mojak.Dictionary.installed(), sentences: 3 });
const composer: mojak.Composer = new mojak.Composer(undefined, 1);
// @ts-expect-error: a seed is a number
new mojak.Composer(undefined, "1");

export = { text, composer };
