// The example of doc/npm.md: 200 characters from the shipped dictionary, then a paragraph
// and the sentence after it from words.mj1 (run.sh runs it and checks what it prints).
import { compose, Composer, Dictionary } from "mojak";
import { readFileSync } from "node:fs";

console.log(compose({ seed: 42, chars: 200 })); // what `mojak-text --seed 42 -c 200` prints

const words = new Dictionary(readFileSync("words.mj1"), "words.mj1");
const composer = new Composer(words, 7);
console.log(composer.paragraph()); // what `mojak-text -i words --seed 7` prints
console.log(composer.sentence()); // the first sentence of the next paragraph
