// Tests of the npm package mojak under Node, installed into a scratch project: the very text of
// the built mojak-text for each shipped dictionary and length kind, Shift-JIS converted as it
// converts, composers that share nothing, and the errors. Run by run.sh.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import * as mojak from 'mojak';
import { compose, Composer, Dictionary, DictionaryError } from 'mojak';

import { bytesOf, composeAll, kLengths } from './fixtures.mjs';
import { assertSameTexts, built, expectedAll, text, withFile } from './mojak_text.mjs';

test('the texts of mojak-text: every shipped dictionary and length, odd bytes', () => {
  const names = Dictionary.installedNames();
  assert.ok(names.includes('mojak'), names.join());
  for (const name of names) assert.equal(Dictionary.installed(name).name, `${name}.mj1`);
  assertSameTexts(composeAll(mojak), expectedAll(names));
  // The shipped mojak and one paragraph, when neither is given.
  assert.equal(compose({ seed: 5 }), text(built('mojak'), ['--seed', '5']));
});

test('a dictionary in UTF-8 with the mark composes the text of its Shift-JIS twin', () => {
  // The shipped dictionary's source, with the mark and CR LF line ends.
  const source = readFileSync(`${process.env.MOJAK_SOURCE}/data/mojak.txt`, 'utf8');
  const bytes = new TextEncoder().encode('\ufeff' + source.replace(/\n/g, '\r\n'));
  const utf8 = new Dictionary(bytes, 'words.mj1');
  const shiftJis = Dictionary.installed('mojak');
  withFile(bytes, (file) => {
    for (const [option, unit, count, seed] of kLengths) {
      const got = compose({ dictionary: utf8, seed, [unit]: count });
      assert.equal(got, compose({ dictionary: shiftJis, seed, [unit]: count }), `${unit} ${count}`);
      assert.equal(got, text(file, ['--seed', String(seed), option, String(count)]));
    }
  });
});

test('a composer goes on with the text of mojak-text', () => {
  const dictionary = Dictionary.installed();
  const composer = new Composer(dictionary, 9);
  const paragraphs = [composer.paragraph(), composer.paragraph(), composer.paragraph()];
  assert.equal(paragraphs.join('\n\n'), text(built('mojak'), ['--seed', '9', '-p', '3']));

  const size = dictionary.sentencesPerParagraph;
  const sentences = new Composer(dictionary, 9);
  const first = Array.from({ length: size }, () => sentences.sentence()).join('');
  const expected = text(built('mojak'), ['--seed', '9', '-S', String(size + 1)]);
  assert.equal(`${first}\n\n${sentences.sentence()}`, expected);
});

test('two composers side by side', () => {
  const dictionary = Dictionary.installed();
  const alone = [1, 2].map((seed) => {
    const composer = new Composer(dictionary, seed);
    return Array.from({ length: 20 }, () => composer.sentence());
  });
  const composers = [new Composer(dictionary, 1), new Composer(dictionary, 2)];
  const together = [[], []];
  for (let i = 0; i < 20; ++i) {
    together[0].push(composers[0].sentence());
    compose({ dictionary, seed: 3, chars: 50 }); // a whole text in between changes nothing
    together[1].push(composers[1].sentence());
  }
  assert.deepEqual(together, alone);
});

test('warnings list the settings not applied', () => {
  const data = bytesOf('/XY3\n', "' a comment\n", '-ab\n', 'a\n', '@\n'.repeat(7));
  assert.deepEqual(new Dictionary(data, 'w.mj1').warnings, [
    { file: 'w.mj1', line: 1, text: '/XY3' },
    { file: 'w.mj1', line: 3, text: '-ab' },
  ]);
});

test('a dictionary that cannot be loaded names the file and the line', () => {
  const cases = [
    [() => new Dictionary(bytesOf('a\n\0\n'), 'x.mj1'), 'x.mj1', 2],
    [() => new Dictionary(bytesOf('a\n'.repeat(2500)), 'large.mj1'), 'large.mj1', 2500],
    [() => new Dictionary(bytesOf('a\n@\n').buffer), '<bytes>', undefined],
    [() => Dictionary.installed('nothing'), 'nothing', undefined],
  ];
  for (const [load, file, line] of cases) {
    assert.throws(load, (error) => {
      assert.ok(error instanceof DictionaryError && error instanceof Error);
      assert.equal(error.name, 'DictionaryError');
      assert.deepEqual([error.file, error.line], [file, line]);
      const where = line === undefined ? `${file}: ` : `${file}:${line}: `;
      assert.ok(error.message.startsWith(where), error.message);
      return true;
    });
  }
});

test('wrong arguments', () => {
  const dictionary = Dictionary.installed();
  const cases = [
    [() => new Composer(dictionary, -1), RangeError],
    [() => new Composer(dictionary, 2 ** 32), RangeError],
    [() => new Composer(dictionary, 1.5), RangeError],
    [() => new Composer(dictionary, '1'), TypeError],
    [() => new Composer(new Uint8Array(4), 1), TypeError],
    [() => compose({ dictionary, seed: 1, chars: 0 }), RangeError],
    [() => compose({ dictionary, seed: 1, sentences: 2 ** 53 }), RangeError],
    [() => compose({ dictionary, seed: 1, paragraphs: 2n }), TypeError],
    [() => compose({ dictionary, seed: 1, chars: 5, sentences: 1 }), TypeError],
    [() => compose({ dictionary, seeds: 1 }), TypeError],
    [() => compose(42), TypeError],
    [() => new Dictionary('words.mj1'), TypeError],
    [() => new Dictionary(new Uint8Array(4), 7), TypeError],
  ];
  cases.forEach(([call, kind], i) => assert.throws(call, kind, `case ${i}`));
});

test('a dictionary that composes no characters ends with an error', () => {
  // Every section empty, no full stop, one clause a sentence so that no comma joins two.
  const empty = new Dictionary(bytesOf('/KT""\n/MX1\n', '@\n'.repeat(7)), 'e.mj1');
  assert.throws(() => compose({ dictionary: empty, seed: 1, chars: 10 }), /composes no characters/);
  // Loading it warned of it, on no line.
  assert.deepEqual(empty.warnings, [
    {
      file: 'e.mj1',
      line: 0,
      text: 'every phrase that a sentence can hold is empty or missing: each sentence is only its marks',
    },
  ]);
});
