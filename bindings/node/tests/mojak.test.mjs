// Tests of the npm package mojak under Node, installed into a scratch project: the very text of
// the built mojak-text for each shipped dictionary and length kind, Shift-JIS converted as it
// converts, composers that share nothing, and the errors. Run by run.sh.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import * as mojak from 'mojak';
import {
  check,
  compose,
  composeParagraphs,
  Composer,
  countSheets,
  Dictionary,
  DictionaryError,
  layout,
  maxLength,
  version,
  wrap,
} from 'mojak';

import { bytesOf, composeAll, kLengths, oddDictionary } from './fixtures.mjs';
import { assertSameTexts, built, expectedAll, text, withFile } from './mojak_text.mjs';

const require = createRequire(import.meta.url);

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
    [() => new Dictionary(bytesOf('a\n\0\n'), 'x.mj1'), 'x.mj1', 2, 'too_few_sections'],
    [
      () => new Dictionary(bytesOf('a\n'.repeat(2500)), 'large.mj1'),
      'large.mj1',
      2500,
      'too_many_phrases',
    ],
    [() => new Dictionary(bytesOf('a\n@\n').buffer), '<bytes>', undefined, 'too_few_sections'],
    [() => new Dictionary(bytesOf([0xef, 0xbb, 0xbf], 'a\n', [0xff], '\n')), '<bytes>', 2,
      'invalid_utf8'],
    [() => Dictionary.installed('nothing'), 'nothing', undefined, 'cannot_read'],
    [() => check('/no/such/file.mj1'), '/no/such/file.mj1', undefined, 'cannot_read'],
  ];
  for (const [load, file, line, code] of cases) {
    assert.throws(load, (error) => {
      assert.ok(error instanceof DictionaryError && error instanceof Error);
      assert.equal(error.name, 'DictionaryError');
      assert.deepEqual([error.file, error.line, error.code], [file, line, code]);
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
  assert.throws(
    () => compose({ dictionary: empty, seed: 1, chars: 10 }),
    (error) => error.code === 'empty_text' && /composes no characters/.test(error.message),
  );
  // Loading it warned of it, on no line.
  assert.deepEqual(empty.warnings, [
    {
      file: 'e.mj1',
      line: 0,
      text: 'every phrase that a sentence can hold is empty or missing: each sentence is only its marks',
    },
  ]);
});

test('the package is published as the version of the library', () => {
  const { version: published } = require('mojak/package.json');
  assert.equal(published, `${version}.0`);
});

test('a text as long as compose gives, and longer ones refused at once', () => {
  assert.equal(maxLength, 2 ** 28);
  // Twice as long as one call of the module's decoder takes.
  const count = 2 ** 27;
  const long = compose({ seed: 3, chars: count });
  assert.equal(long.replaceAll('\n', '').length, count);
  assert.ok(long.endsWith('\u3002'), long.slice(-10)); // 。
  const cases = [
    { chars: maxLength + 1 },
    { chars: 4294967295 },
    { paragraphs: 4294967295 },
    { sentences: 4294967295 },
  ];
  for (const length of cases) {
    assert.throws(
      () => compose({ seed: 1, ...length }),
      (error) => error instanceof RangeError && error.message.includes(`${maxLength} characters`),
      JSON.stringify(length),
    );
  }
});

test('paragraph by paragraph, the text of compose', () => {
  for (const dictionary of [Dictionary.installed(), new Dictionary(oddDictionary())]) {
    for (const [, unit, count, seed] of kLengths) {
      const options = { dictionary, seed, [unit]: count };
      assert.equal([...composeParagraphs(options)].join('\n\n'), compose(options), `${unit} ${count}`);
    }
  }
  // A text longer than compose gives, begun and left.
  const first = [];
  for (const paragraph of composeParagraphs({ seed: 1, chars: 4294967295 })) {
    if (first.push(paragraph) === 3) break;
  }
  assert.equal(first.join('\n\n'), text(built('mojak'), ['--seed', '1', '-p', '3']));
  assert.throws(() => composeParagraphs({ chars: 0 }), RangeError);
});

test('wrap breaks lines by the Japanese rules', () => {
  const cases = [
    ['\u3042\u3044\u3046', { width: 2 }, ['\u3042\u3044', '\u3046']], // あいう: あい / う
    // あい。う: the full stop hangs past the width
    ['\u3042\u3044\u3002\u3046', { width: 2 }, ['\u3042\u3044\u3002', '\u3046']],
    // あい。う without hanging: あ / い。 / う
    ['\u3042\u3044\u3002\u3046', { width: 2, hang: false }, ['\u3042', '\u3044\u3002', '\u3046']],
    // あいう, indented: 　あ / いう
    ['\u3042\u3044\u3046', { width: 2, indent: true }, ['\u3000\u3042', '\u3044\u3046']],
    ['abcde', { width: 2 }, ['abcd', 'e']], // a half-width character counts half
    ['', {}, []],
  ];
  for (const [paragraph, options, lines] of cases) {
    assert.deepEqual(wrap(paragraph, options), lines, `${paragraph} ${JSON.stringify(options)}`);
  }
  const paragraph = compose({ seed: 4 });
  assert.equal(wrap(paragraph).join(''), paragraph);
  const wrong = [
    [() => wrap('a', { width: 0 }), RangeError],
    [() => wrap('a', { width: 2.5 }), RangeError],
    [() => wrap('a', { width: '2' }), TypeError],
    [() => wrap('a', { indent: 1 }), TypeError],
    [() => wrap('a', { hang: 0 }), TypeError],
    [() => wrap('a', { wide: 2 }), TypeError],
    [() => wrap(5), TypeError],
  ];
  wrong.forEach(([call, kind], i) => assert.throws(call, kind, `case ${i}`));
});

test('layout and countSheets on a hand-worked manuscript sheet', () => {
  // Five squares a line: the indent and four characters, 。」 hung after う in the last square;
  // then え, the comma in a square of its own, and ab sharing one.
  const square = (body, marks = '', halfWidth = false) => ({ body, marks, halfWidth });
  const squares = [
    [square('\u3000'), square('「'), square('あ'), square('い'), square('う', '。」')],
    [square('え'), square('', '、'), square('ab', '', true)],
  ];
  const text = '「あいう。」え、ab';
  assert.deepEqual(layout(text, { columns: 5 }), [
    { text: '\u3000「あいう。」', squares: squares[0] },
    { text: 'え、ab', squares: squares[1] },
  ]);
  assert.deepEqual(layout(''), []);
  // 10 characters in two lines: on sheets of one line, 2 sheets and 2 squares left after ab;
  // on the 20 x 20 of no options, one line of 9 squares.
  assert.deepEqual(countSheets(text, { columns: 5, rows: 1 }),
    { characters: 10, lines: 2, sheets: 2, squaresLeft: 2, kanji: 0 });
  assert.deepEqual(countSheets(text),
    { characters: 10, lines: 1, sheets: 1, squaresLeft: 391, kanji: 0 });
  // 人 々 学 are kanji (々 repeats one), が ぶ are not.
  assert.equal(countSheets('人々が学ぶ').kanji, 3); // 人々が学ぶ
  const wrong = [
    [() => layout(5), TypeError],
    [() => layout('a', null), TypeError],
    [() => layout('a', { width: 5 }), TypeError],
    [() => layout('a', { columns: '5' }), TypeError],
    [() => layout('a', { columns: 2.5 }), RangeError],
    [() => layout('a', { columns: 1 }), RangeError],
    [() => countSheets('a', { rows: 0 }), RangeError],
    [() => countSheets('a', { rows: 10001 }), RangeError],
  ];
  wrong.forEach(([call, kind], i) => assert.throws(call, kind, `case ${i}`));
});

test('layout and countSheets agree with mojak-text --genko and --count-sheets', () => {
  const composed = compose({ seed: 4, paragraphs: 3 });
  const lines = layout(composed, { columns: 12, rows: 5 });
  // One line of output a manuscript line, a form feed before each sheet but the first.
  const expected = lines.map((line, i) => (i > 0 && i % 5 === 0 ? '\f' : '') + line.text);
  assert.equal(text(built('mojak'), ['--seed', '4', '-p', '3', '--genko=12x5']),
    expected.join('\n'));
  const count = countSheets(composed, { columns: 12, rows: 5 });
  assert.equal(count.lines, lines.length);
  const counted = spawnSync(process.env.MOJAK_TEXT, ['--count-sheets=12x5'],
    { input: composed, encoding: 'utf-8' });
  assert.equal(counted.status, 0, counted.stderr);
  // Its last line, the kanji, is mojak-text's own.
  assert.ok(counted.stdout.startsWith(`characters: ${count.characters}\nlines: ${count.lines}\n` +
    `sheets: ${count.sheets}\nsquares left: ${count.squaresLeft}\nkanji: `), counted.stdout);
});

test('check reports a file or its bytes', () => {
  // A setting given twice, and seven sections with no phrase in any.
  const bytes = bytesOf('/MX3\n/MX4\n', '@\n'.repeat(7));
  const expect = (report, file) => {
    assert.equal(report.problems.length, 8);
    assert.deepEqual(report.problems[0], {
      file,
      line: 2,
      message: 'MX set again (first at line 1): this line counts',
    });
    assert.deepEqual(report.problems[7], {
      file,
      line: 9,
      message: 'section 7 (sentence-end phrases) holds no phrase',
    });
    assert.deepEqual(report.predicates, []);
  };
  expect(check(bytes), '<bytes>');
  expect(check(bytes.buffer, 'w.mj1'), 'w.mj1');
  withFile(bytes, (file) => expect(check(file), file));
  const shipped = check(readFileSync(built('mojak')));
  assert.deepEqual(shipped.problems, []);
  assert.ok(shipped.predicates.length > 0);
  for (const p of shipped.predicates) assert.match(p.message, / \u2192 /); // →
  assert.throws(() => check(42), TypeError);
});

test('only what the package made, and did not free, is taken', () => {
  const dictionary = Dictionary.installed();
  const composer = new Composer(dictionary, 5);
  const freed = Dictionary.installed();
  freed.free();
  freed.free(); // twice is harmless
  const freedComposer = new Composer(dictionary, 5);
  freedComposer.free();
  const sentence = Composer.prototype.sentence;
  const cases = [
    () => new Composer(Object.create(Dictionary.prototype), 1),
    () => new Composer({}, 1),
    () => new Composer(freed, 1),
    () => compose({ dictionary: Object.create(Dictionary.prototype) }),
    () => compose({ dictionary: freed }),
    () => composeParagraphs({ dictionary: freed }),
    () => sentence.call(Object.create(Composer.prototype)),
    () => sentence.call({}),
    () => freedComposer.paragraph(),
  ];
  cases.forEach((call, i) => assert.throws(call, TypeError, `case ${i}`));
  // A composer goes on after its dictionary is freed.
  const expected = new Composer(Dictionary.installed(), 5);
  dictionary.free();
  assert.equal(composer.paragraph(), expected.paragraph());
});

// --- Ruby ----------------------------------------------------------------------------------------

// Each form of ruby taken away, leaving the text: the readings and the marks around them go.
const kWithoutRuby = {
  html: (t) =>
    t
      .replace(/<rp>[^<]*<\/rp>|<rt>[^<]*<\/rt>|<\/?ruby>/g, '')
      .replace(/&(amp|lt|gt);/g, (e, name) => ({ amp: '&', lt: '<', gt: '>' })[name]),
  aozora: (t) => t.replace(/《[^》]*》/g, '').replace(/｜/g, ''),
  paren: (t) => t.replace(/（[ぁ-ゖー]+）/g, ''),
};
// A group of ruby in each form: its reading.
const kGroups = { html: /<rt>/g, aozora: /《/g, paren: /（[ぁ-ゖー]+）/g };
const kLevels = ['all', 'grade:1', 'grade:2', 'grade:3', 'grade:4', 'grade:5', 'grade:6', 'joyo'];

/// The text with ruby that the library composes natively from the readings the package packs.
function nativeRuby(name, form, level, option, count, seed) {
  const table = `${process.env.MOJAK_READINGS_DIR}/${name}.readings`;
  const done = spawnSync(
    process.env.MOJAK_RUBY_TEXT,
    [built(name), table, form, level, option, String(count), String(seed)],
    { encoding: 'utf-8' },
  );
  assert.equal(done.status, 0, done.stderr);
  return done.stdout;
}

test('ruby: each form and level over the shipped dictionaries, the text of the library', () => {
  for (const name of Dictionary.installedNames()) {
    const dictionary = Dictionary.installed(name);
    // The package has the readings that MeCab on its build machine worked out, and only those.
    const made = spawnSync('test', ['-f', `${process.env.MOJAK_READINGS_DIR}/${name}.readings`]);
    assert.equal(dictionary.hasReadings, made.status === 0, name);
    if (!dictionary.hasReadings) {
      assert.throws(() => compose({ dictionary, ruby: 'html' }), { code: 'not_available' });
      continue;
    }
    for (const [option, unit, count, seed] of kLengths) {
      const plain = compose({ dictionary, seed, [unit]: count });
      for (const form of Object.keys(kWithoutRuby)) {
        // Fewer words get ruby from level to level, none that the level before left out.
        let groups = Infinity;
        for (const rubyFor of kLevels) {
          const label = `${name} ${option} ${count} --seed ${seed} ${form} ${rubyFor}`;
          const got = compose({ dictionary, seed, [unit]: count, ruby: form, rubyFor });
          assert.equal(kWithoutRuby[form](got), plain, label);
          assert.equal(got, nativeRuby(name, form, rubyFor, option, count, seed), label);
          const now = (got.match(kGroups[form]) ?? []).length;
          assert.ok(now <= groups, label);
          if (rubyFor === 'all' && count > 1) assert.ok(now > 0, label);
          groups = now;
        }
      }
    }
    const options = { dictionary, seed: 4, paragraphs: 3, ruby: 'aozora', rubyFor: 'joyo' };
    assert.equal([...composeParagraphs(options)].join('\n\n'), compose(options));
  }
});

test('ruby: what cannot have it, and wrong choices', () => {
  const dictionary = Dictionary.installed();
  // A dictionary made from bytes has no readings: the package has no MeCab to work them out.
  const own = new Dictionary(readFileSync(built('mojak')), 'own.mj1');
  assert.equal(own.hasReadings, false);
  assert.throws(() => compose({ dictionary: own, ruby: 'html' }), (error) => {
    assert.equal(error.code, 'not_available');
    assert.match(error.message, /^own\.mj1: .*ruby needs .*readings .*when the package is built/);
    return true;
  });
  assert.throws(() => composeParagraphs({ dictionary: own, ruby: 'paren' }), {
    code: 'not_available',
  });
  const cases = [
    [{ ruby: 'ruby' }, RangeError],
    [{ ruby: 1 }, TypeError],
    [{ ruby: null }, TypeError],
    [{ ruby: 'html', rubyFor: 'grade:7' }, RangeError],
    [{ ruby: 'html', rubyFor: 'joyo ' }, RangeError],
    [{ ruby: 'html', rubyFor: 3 }, TypeError],
    [{ rubyFor: 'joyo' }, TypeError],
  ];
  for (const [options, kind] of cases) {
    assert.throws(() => compose({ dictionary, ...options }), kind, JSON.stringify(options));
  }
  // No ruby asked is the text without it.
  assert.equal(compose({ seed: 3, ruby: 'none' }), compose({ seed: 3 }));
});
