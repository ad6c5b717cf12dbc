// The web page in headless Chromium against mojak-text: for a table of addresses on every
// dictionary the page offers, the text it shows and copies is the very text of mojak-text run
// with the same options, byte for byte; then the page used by keyboard alone, over a static
// server, and at a phone's width.
// Usage: node web_page.js SOURCE_DIR MOJAK_TEXT
'use strict';

const assert = require('assert');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {Browser, find_chromium} = require('./browser.js');

const [source_dir, mojak_text] = process.argv.slice(2).map((arg) => path.resolve(arg));
const kScratch = fs.mkdtempSync(path.join(os.tmpdir(), 'mojak-web-'));
const kDictionaries = path.join(kScratch, 'dictionaries');
const kPage = path.join(kScratch, 'page');

// A dictionary for where Shift-JIS converters part ways. Its first noun holds characters that
// code page 932 maps otherwise than plain Shift_JIS (as Emscripten's C library maps them), its
// extensions, a half-width katakana, the two ASCII bytes some Shift-JIS tables take for ¥ and ‾,
// and the user-defined area; each is checked against its text through iconv below. The bytes
// that HTML escapes follow them, and an apostrophe, which mojak-text leaves as it is.
const kMappedCharacters = [
  ['\x81\x60', '\uff5e'],  // ～ (U+301C 〜 in plain Shift_JIS)
  ['\x81\x61', '\u2225'],  // ∥ (U+2016 ‖)
  ['\x81\x7c', '\uff0d'],  // － (U+2212 −)
  ['\x81\xca', '\uffe2'],  // ￢ (U+00AC ¬)
  ['\x87\x40', '\u2460'],  // ①, NEC special characters
  ['\xed\x40', '\u7e8a'],  // 纊, NEC-selected IBM extensions
  ['\xfa\x40', '\u2170'],  // ⅰ, IBM extensions
  ['\xb1', '\uff71'],      // ｱ
  ['\x5c', '\\'],          // \
  ['\x7e', '~'],           // ~
  ['\xf0\x40', '\ue000'],  // the first user-defined character
];
// Its second noun holds byte sequences that glibc's code page 932 maps to no character: the
// library makes U+FFFD of each, where a browser's decoder makes U+0080 of 0x80 and two
// characters of an unmapped code whose second byte is ASCII.
const kMarkup = '<"&\'>';
const kNoCharacter = [
  '\x80',      // a single byte outside the code page
  '\x85\x40',  // a lead byte and an ASCII trail byte, mapped to nothing
  '\x85\x80',  // the same with a trail byte above ASCII
  '\xa0',      // a single byte outside the code page
  '\x82\x20',  // a lead byte before a byte that cannot follow it (a space)
];

function odd_dictionary() {
  const sjis = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], {input: text});
  const latin1 = (bytes) => Buffer.from(bytes, 'latin1');
  const lines = [
    sjis('\' every sentence one clause of a noun, a marker, a noun and a noun predicate'),
    sjis('/MN1'),
    sjis('/MX1'),
    sjis('/SN2'),
    sjis('/SC0'),
    sjis('/SH100'),
    sjis('/JT0'),
    sjis('/BM0'),
    sjis('/RC0'),
    Buffer.concat([
      sjis('窓'), ...kMappedCharacters.map(([bytes]) => latin1(bytes)), sjis('辺'), sjis(kMarkup)
    ]),
    Buffer.concat([sjis('夜'), ...kNoCharacter.map(latin1), sjis('空')]),
    sjis('@'),
    sjis('は'),
    sjis('@'),
    sjis('そっと'),
    sjis('@'),
    sjis('歌う'),
    sjis('@'),
    sjis('を見る'),
    sjis('@'),
    sjis('から、'),
    sjis('@'),
    sjis('らしい'),
    sjis('@'),
  ];
  return Buffer.concat(lines.flatMap((line) => [line, Buffer.from('\r\n')]));
}

// A dictionary of numbers, for vertical writing: a number of two digits stands upright across
// the line, one of one digit or of four does not.
function numbers_dictionary() {
  return [
    '/MN1', '/MX1', '/SN2', '/SC0', '/SH0', '/JT0', '/BM0', '/RC0',
    '12月の駅', '3番線の2026号', '@', 'は', '@', '07時に', '@', '走る', '@', 'を待つ', '@',
    'から、', '@', 'らしい', '@', ''
  ].join('\r\n');
}

// A dictionary of one's own, as a user opens it in the page: every section one phrase but the
// nouns, the first of which is \a noun.
function own_dictionary(noun) {
  return [
    '/MN1', '/MX1', '/SN2', '/SC0', '/SH0', '/JT0', '/BM0', '/RC0',
    noun, '古い桟橋', '@', 'は', '@', 'ゆっくり', '@', '眠る', '@', 'を照らす', '@',
    'ので、', '@', 'ようだ', '@', ''
  ].join('\r\n');
}

// A dictionary for ruby, whose readings are written by hand beside it (web/build takes the
// table it finds there): its first sentence of seed 1 is 静かに薔薇は静かに学校を食べる。, of
// words whose kanji are taught in grade 4 (静), not at all (薔薇, outside the 常用漢字), in
// grade 1 (学校) and in grade 2 (食).
function rubied_dictionary() {
  return [
    '/MN1', '/MX1', '/SN2', '/SC0', '/SH0', '/JT0', '/BM0', '/RC0', '学校', '薔薇', '@', 'は', '@',
    '静かに', '@', '眠る', '@', 'を食べる', '@', 'ので、', '@', 'ようだ', '@', ''
  ].join('\r\n');
}
function rubied_readings() {
  return [
    '# the readings of rubied.mj1, by hand', '0\t学校《がっこう》', '0\t薔薇《ばら》', '1\tは',
    '2\t静か《しずか》\tに', '3\t眠る《ねむる》', '4\tを\t食べる《たべる》', '5\tので\t、',
    '6\tようだ', ''
  ].join('\n');
}
// That sentence: its text, each word with a reading as [base, reading], the reading over the
// kanji alone where kana follow; and the words that each level gives ruby.
const kRubiedSentence = [
  ['静', 'しず'], 'かに', ['薔薇', 'ばら'], 'は', ['静', 'しず'], 'かに', ['学校', 'がっこう'], 'を',
  ['食', 'た'], 'べる。'
];
const kRubyLevels = [
  ['all', ['静', '薔薇', '学校', '食']],
  ['joyo', ['薔薇']],
  ['grade:1', ['静', '薔薇', '食']],
  ['grade:2', ['静', '薔薇']],
  ['grade:4', ['薔薇']],
  ['grade:6', ['薔薇']],
];
// The sentence with ruby on \a words, in HTML and in the notation of e-text archives.
function rubied_sentence(words) {
  const form = (html) => kRubiedSentence.map((w) => {
    if (typeof w === 'string' || !words.includes(w[0])) return typeof w === 'string' ? w : w[0];
    return html ? `<ruby>${w[0]}<rp>（</rp><rt>${w[1]}</rt><rp>）</rp></ruby>` : `｜${w[0]}《${w[1]}》`;
  }).join('');
  return {html: form(true), aozora: form(false)};
}

// The table above against glibc's iconv.
function check_character_tables() {
  for (const [bytes, text] of kMappedCharacters) {
    const got = execFileSync(
        'iconv', ['-f', 'CP932', '-t', 'UTF-8'], {input: Buffer.from(bytes, 'latin1')});
    assert.strictEqual(got.toString('utf8'), text, `iconv CP932 of ${JSON.stringify(bytes)}`);
  }
  for (const bytes of kNoCharacter) {
    assert.throws(
        () => execFileSync(
            'iconv', ['-f', 'CP932', '-t', 'UTF-8'],
            {input: Buffer.from(bytes, 'latin1'), stdio: 'pipe'}),
        `iconv CP932 refuses ${JSON.stringify(bytes)}`);
  }
}

// The dictionaries as the build makes them: every data/*.txt, and the odd one.
function build_dictionaries() {
  fs.mkdirSync(kDictionaries);
  const names = [];
  for (const file of fs.readdirSync(path.join(source_dir, 'data')).sort()) {
    if (!file.endsWith('.txt')) continue;
    const name = path.basename(file, '.txt');
    execFileSync(
        path.join(source_dir, 'data/build-dictionary'),
        [path.join(source_dir, 'data', file), path.join(kDictionaries, `${name}.mj1`)]);
    names.push(name);
  }
  fs.writeFileSync(path.join(kDictionaries, 'odd.mj1'), odd_dictionary());
  fs.writeFileSync(path.join(kDictionaries, 'numbers.mj1'), numbers_dictionary());
  fs.writeFileSync(path.join(kDictionaries, 'rubied.mj1'), rubied_dictionary());
  fs.writeFileSync(path.join(kDictionaries, 'rubied.readings'), rubied_readings());
  // The shipped dictionary's twin in UTF-8 with the byte-order mark.
  const source = fs.readFileSync(path.join(source_dir, 'data/mojak.txt'), 'utf8');
  fs.writeFileSync(
      path.join(kDictionaries, 'words.mj1'), '\ufeff' + source.replace(/\n/g, '\r\n'));
  // Two of its seven sections closed, and no more.
  fs.writeFileSync(path.join(kDictionaries, 'broken.mj1'), 'a\r\n@\r\nb\r\n@\r\n');
  return names;
}

// mojak-text's output for the options an address holds; each given in its own way.
function mojak_text_for(query, cwd = kDictionaries) {
  const params = new URLSearchParams(query);
  const args = ['-i', path.join(kDictionaries, `${params.get('dict')}.mj1`)];
  const options = {chars: '-c', sentences: '-S', paragraphs: '-p', sheets: '--sheets'};
  for (const [key, value] of params) {
    if (key in options) args.push(options[key], value);
  }
  args.push('--seed', params.get('seed'));
  if (params.get('format') === 'html') args.push('-f', 'html');
  if (params.get('indent') === '1') args.push('--indent');
  // The vertical view shows (and copies) the plain text; a sheet, the lines of --genko.
  if (params.has('genko')) args.push(`--genko=${params.get('genko')}`);
  return execFileSync(mojak_text, args, {cwd});
}

// The characters mojak-text counts in its output: no line ends, indent or markup.
function characters_of(output, query) {
  const params = new URLSearchParams(query);
  let text = output.toString('utf8');
  if (params.get('format') === 'html') {
    text = text.replace(/<\/?p>/g, '')
               .replace(
                   /&(amp|lt|gt|quot);/g,
                   (e, name) => ({amp: '&', lt: '<', gt: '>', quot: '"'})[name]);
  }
  if (params.get('indent') === '1' || params.has('genko')) {
    text = text.replace(/\f/g, '').replace(/^\u3000/gm, '');
  }
  return Array.from(text.replace(/\n/g, '')).length;
}

const kReady = `document.getElementById('text').getAttribute('aria-busy') === 'false'`;
// The layout shifts the browser has seen since the page was opened, as the ids of what moved.
const kLayoutShifts = `new Promise((resolve) => {
  const shifts = [];
  new PerformanceObserver((list) => shifts.push(...list.getEntries().map(
      (e) => e.sources.map((s) => s.node?.id || s.node?.nodeName || '?').join(' '))))
      .observe({type: 'layout-shift', buffered: true});
  setTimeout(() => resolve(shifts), 100);
})`;

// What the page shows: #text as the copy button copies it, the count beside it, the command.
// On sheets, the squares' text read line by line, as mojak-text --genko writes it (a form feed
// before each sheet but the first), without the empty lines that fill the last sheet.
async function shown(page) {
  return page.evaluate(`(() => {
    const text = document.getElementById('text');
    const sheets = Array.from(text.querySelectorAll('.sheet'), (sheet) => Array.from(
        sheet.querySelectorAll('.line'), (line) => line.textContent));
    while (sheets.length > 0 && sheets.at(-1).at(-1) === '') sheets.at(-1).pop();
    const lines = Array.from(text.children, (p) => p.textContent);
    return {
      text: text.classList.contains('genko') ?
          sheets.map((lines) => lines.map((line) => line + '\\n').join('')).join('\\f') :
          lines.join(text.classList.contains('markup') ? '\\n' : '\\n\\n') + '\\n',
      html: Array.from(text.querySelectorAll(':scope > p'), (p) => p.outerHTML).join('\\n'),
      vertical: text.classList.contains('vertical'),
      sheets: document.getElementById('sheets').textContent,
      paragraphs: text.querySelectorAll(':scope > p').length,
      length: document.getElementById('length').textContent,
      command: document.getElementById('command').textContent,
      search: location.search,
      failed: text.classList.contains('failed'),
    };
  })()`);
}

// Presses the copy button by keyboard and reads the clipboard.
async function copied(page) {
  await page.evaluate(`document.getElementById('status').textContent = ''`);
  await page.evaluate(`document.getElementById('copy').focus()`);
  await page.press(' ');
  await page.wait_for(`document.getElementById('status').textContent !== ''`);
  assert.strictEqual(
      await page.evaluate(`document.getElementById('status').textContent`), 'コピーしました');
  return page.evaluate('navigator.clipboard.readText()');
}

// The command the page shows, run in the folder of the dictionaries.
function run_shown_command(command) {
  const [program, ...args] = command.split(' ');
  assert.strictEqual(program, 'mojak-text');
  return execFileSync(mojak_text, args, {cwd: kDictionaries});
}

// Loads \a query over \a base and checks everything the page shows against mojak-text.
async function check_address(page, base, query, {copy = true} = {}) {
  await page.go(`${base}?${query}`);
  await page.wait_for(kReady);
  const page_text = await shown(page);
  const label = `${base}?${query}`;
  assert.ok(!page_text.failed, `${label}: ${page_text.text}`);
  // The address holds the seed even when it was not given.
  const seed = new URLSearchParams(page_text.search).get('seed');
  assert.match(seed, /^[0-9]+$/, `${label}: no seed in ${page_text.search}`);
  const full_query = new URLSearchParams(query).has('seed') ? query : `${query}&seed=${seed}`;
  const expected = mojak_text_for(full_query);
  assert.strictEqual(
      Buffer.from(page_text.text, 'utf8').toString('hex'), expected.toString('hex'),
      `${label}: the page shows\n${page_text.text}\nmojak-text writes\n${expected}`);
  if (copy) assert.strictEqual(await copied(page), expected.toString('utf8'), `${label}: copied`);
  assert.strictEqual(
      page_text.length.replace(/,/g, ''), `${characters_of(expected, full_query)}文字`,
      `${label}: the count`);
  const by_command = run_shown_command(page_text.command);
  if (page_text.vertical) {
    // mojak-text's page of vertical writing: its paragraphs are the page's.
    const paragraphs = by_command.toString('utf8').split('\n').filter((l) => l.startsWith('<p>'));
    assert.strictEqual(page_text.html, paragraphs.join('\n'), `${label}: the command`);
  } else {
    assert.strictEqual(
        by_command.toString('hex'), expected.toString('hex'),
        `${label}: the command ${page_text.command}`);
  }
  return {page_text, expected, seed};
}

// The addresses of each dictionary: every length unit, seeds at the edges of 16 and 32 bits,
// both formats, the indent, and the seed or the whole address left out.
const kQueries = [
  'chars=200&seed=42',
  'chars=1&seed=3',
  'chars=10000&seed=4294967295',
  'chars=57&seed=65536&format=html',
  'sentences=1&seed=0',
  'sentences=13&seed=65535',
  'sentences=7&seed=12&indent=1',
  'paragraphs=1&seed=1',
  'paragraphs=4&seed=2026',
  'paragraphs=3&seed=11&indent=1',
  'paragraphs=2&seed=9&format=html',
  'chars=120',
  // The views: vertical writing, and manuscript sheets of both sizes, in sheets or any length.
  'paragraphs=3&seed=2026&vertical=1',
  'sheets=2&seed=2026&genko=20x20',
  'sheets=1&seed=4294967295&genko=20x10',
  'paragraphs=3&seed=5&genko=20x10',
  'chars=1&seed=3&genko=20x20',
];

// Addresses with wrong values, the address that the page makes of each, and the values that
// its notice names, in the order of the address: a value that is none takes the default (a
// fresh seed is below 65536), a length out of range the nearest the page takes.
const kFresh = '[0-9]{1,5}';
const kWrongAddresses = [
  [
    'dict=none&chars=abc&seed=-1&format=pdf&indent=yes', `dict=mojak&chars=200&seed=${kFresh}`,
    ['dict=none', 'chars=abc', 'seed=-1', 'format=pdf', 'indent=yes']
  ],
  ['dict=mojak&chars=2000000&seed=42', 'dict=mojak&chars=100000&seed=42', ['chars=2000000']],
  ['dict=mojak&sentences=3&chars=50&seed=42', 'dict=mojak&sentences=3&seed=42', ['chars=50']],
  [
    'dict=mojak&chars=0&paragraphs=2&seed=4294967296', `dict=mojak&chars=1&seed=${kFresh}`,
    ['chars=0', 'paragraphs=2', 'seed=4294967296']
  ],
  [
    'dict=mojak&paragraphs=2&seed=42&format=html&indent=1',
    'dict=mojak&paragraphs=2&seed=42&format=html', ['indent=1']
  ],
  // A seed past 32 bits is not taken as a fresh one without a word, nor 0 paragraphs as the
  // default length.
  ['seed=99999999999', `dict=mojak&chars=200&seed=${kFresh}`, ['seed=99999999999']],
  ['dict=mojak&paragraphs=0&seed=5', 'dict=mojak&paragraphs=1&seed=5', ['paragraphs=0']],
  // What the address may say in its own words takes no notice.
  ['dict=mojak&chars=20&seed=5&format=plain&indent=0', 'dict=mojak&chars=20&seed=5', []],
  ['dict=mojak&chars=20&seed=5&vertical=0', 'dict=mojak&chars=20&seed=5', []],
  // A length in sheets is laid out on sheets; they and vertical writing take no format, no
  // indent, and the sheets no vertical.
  ['dict=mojak&sheets=2&seed=5', 'dict=mojak&sheets=2&seed=5&genko=20x20', []],
  [
    'dict=mojak&sheets=99&seed=5&genko=10x10&vertical=1&format=html&indent=1',
    'dict=mojak&sheets=50&seed=5&genko=20x20',
    ['sheets=99', 'genko=10x10', 'vertical=1', 'format=html', 'indent=1']
  ],
  [
    'dict=mojak&chars=20&seed=5&vertical=1&indent=1', 'dict=mojak&chars=20&seed=5&vertical=1',
    ['indent=1']
  ],
  ['dict=mojak&chars=20&seed=5&vertical=yes', 'dict=mojak&chars=20&seed=5', ['vertical=yes']],
  // Ruby: a level that is none.
  ['dict=rubied&chars=20&seed=5&ruby=kanji', 'dict=rubied&chars=20&seed=5', ['ruby=kanji']],
].map(([query, canonical, named]) => [query, new RegExp(`^\\?${canonical}$`), named]);

let failures = 0;
async function step(name, body) {
  try {
    await body();
    console.log(`ok: ${name}`);
  } catch (error) {
    failures++;
    console.log(`FAIL: ${name}\n${error.stack || error}`);
  }
}

function serve(folder) {
  const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css'};
  const server = http.createServer((request, response) => {
    const file = path.join(folder, path.normalize(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(
        200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  check_character_tables();
  const shipped = build_dictionaries();
  assert.ok(shipped.includes('mojak'), 'data/mojak.txt is among the dictionaries');
  const extra =
      ['odd.mj1', 'broken.mj1', 'words.mj1', 'numbers.mj1', 'rubied.mj1'].map(
          (file) => path.join(kDictionaries, file));
  const build =
      execFileSync(path.join(source_dir, 'web/build'), [kPage, ...extra], {encoding: 'utf8'});
  process.stdout.write(build);

  const file_base = `file://${kPage}/index.html`;
  const browser = await Browser.launch(find_chromium());
  await browser.send(
      'Browser.grantPermissions', {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
  const page = await browser.new_page();
  await page.send('Emulation.setFocusEmulationEnabled', {enabled: true});
  const requests = [];
  await page.send('Network.enable');
  browser.listeners.push((message) => {
    if (message.method === 'Network.requestWillBeSent') requests.push(message.params.request.url);
  });

  // Where MeCab is missing, mojak-readings says so and fails: a dictionary is left without
  // readings, named with why, and the build goes on; a table beside a dictionary needs no MeCab.
  await step('readings without MeCab: only the tables written beside the dictionaries', () => {
    const tool = path.join(kScratch, 'no-mecab');
    fs.writeFileSync(tool, '#!/bin/sh\necho "mojak-readings: MeCab is not available" >&2\nexit 1\n',
                     {mode: 0o755});
    const out = path.join(kScratch, 'tables');
    const done = spawnSync(
        path.join(source_dir, 'web/build-readings'),
        [out, path.join(kDictionaries, 'rubied.mj1'), path.join(kDictionaries, 'odd.mj1')],
        {encoding: 'utf8', env: {...process.env, MOJAK_READINGS: tool}});
    assert.strictEqual(done.status, 0, done.stderr);
    assert.strictEqual(
        done.stderr, 'web/build-readings: odd has no readings: mojak-readings: MeCab is not available\n');
    assert.deepStrictEqual(fs.readdirSync(out), ['rubied.readings']);
    // The comment left out, so that the same dictionary gives the same table.
    assert.strictEqual(
        fs.readFileSync(path.join(out, 'rubied.readings'), 'utf8'),
        rubied_readings().split('\n').slice(1).join('\n'));
  });

  await step('the module is at most 300 KiB', () => {
    const size = Number(/WebAssembly module: ([0-9]+) bytes/.exec(build)[1]);
    assert.ok(size > 0 && size <= 300 * 1024, `${size} bytes`);
  });

  await step('the page offers every dictionary built, the shipped one first chosen', async () => {
    await page.go(file_base);
    await page.wait_for(kReady);
    const options =
        await page.evaluate(`Array.from(document.getElementById('dict').options, (o) => o.value)`);
    assert.deepStrictEqual(options, [...shipped, 'odd', 'broken', 'words', 'numbers', 'rubied']);
    assert.strictEqual(await page.evaluate(`document.getElementById('dict').value`), 'mojak');
    assert.match(await page.evaluate('location.search'), /^\?dict=mojak&chars=200&seed=[0-9]+$/);
  });

  await step('a dictionary in UTF-8 with the mark composes the text of its Shift-JIS twin', async () => {
    for (const query of ['chars=300&seed=42', 'paragraphs=2&seed=7&format=html']) {
      const utf8 = await check_address(page, file_base, `dict=words&${query}`);
      const shift_jis = await check_address(page, file_base, `dict=mojak&${query}`);
      assert.strictEqual(utf8.page_text.text, shift_jis.page_text.text, query);
    }
  });

  for (const name of shipped) {
    for (const query of kQueries) {
      await step(
          `${name}: ${query}`, () => check_address(page, file_base, `dict=${name}&${query}`));
    }
  }

  // The odd dictionary holds no ordinary text, so the check first makes sure that what it is
  // there for comes out of mojak-text at all.
  for (const query
           of ['paragraphs=2&seed=5', 'chars=40&seed=77', 'sentences=3&seed=8&format=html',
               'chars=150&seed=6&genko=20x10']) {
    await step(`odd: ${query}`, async () => {
      const {expected} = await check_address(page, file_base, `dict=odd&${query}`);
      const text = expected.toString('utf8');
      assert.ok(text.includes('\ufffd') || text.includes('\uff5e'), text);
    });
  }
  await step('vertical writing: lines from right to left, numbers of two digits upright', async () => {
    const {page_text} =
        await check_address(page, file_base, 'dict=numbers&paragraphs=2&seed=3&vertical=1');
    assert.match(page_text.html, /<span class="tcy">12<\/span>/);
    assert.deepStrictEqual(
        await page.evaluate(`[getComputedStyle(document.getElementById('text')).writingMode,
                              getComputedStyle(document.querySelector('.tcy')).textCombineUpright]`),
        ['vertical-rl', 'all']);
  });

  // Each sheet drawn: its lines of squares right to left, the fold between its halves, every
  // character's box within its own square, and the count of sheets beside the characters'.
  const kSheetCases = [
    // address, the sheets that mojak-text --sheets makes of it (null: what its lines take)
    ['dict=mojak&sheets=2&seed=2026&genko=20x20', 2],
    ['dict=mojak&sheets=3&seed=1&genko=20x10', 3],
    ['dict=mojak&paragraphs=4&seed=9&genko=20x10', null],
    // half-width characters that share a square, marks hung in the last square
    ['dict=odd&chars=150&seed=6&genko=20x10', null],
  ];
  const kSheetDrawing = `(() => {
    // (A box is measured to whole pixels or less: a pixel of slack.)
    const inside = (r, box) => r.left >= box.left - 1 && r.right <= box.right + 1 &&
                               r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
    const range = document.createRange();
    const faults = [];
    const sheets = document.querySelectorAll('#text .sheet');
    for (const [k, sheet] of sheets.entries()) {
      const grid = sheet.querySelector('.grid');
      const lines = grid.querySelectorAll('.line');
      const fold = grid.querySelector('.fold');
      let right = Infinity;
      for (const [l, line] of lines.entries()) {
        const box = line.getBoundingClientRect();
        if (box.right > right + 0.5) faults.push(k + '/' + l + ': not left of the line before');
        right = box.left;
        if ((line.nextElementSibling === fold) !== (l === Math.ceil(lines.length / 2) - 1))
          faults.push(k + '/' + l + ': the fold');
        for (const [q, square] of line.querySelectorAll('.square').entries()) {
          const walker = document.createTreeWalker(square, NodeFilter.SHOW_TEXT);
          const box = square.getBoundingClientRect();
          for (let node; (node = walker.nextNode());) {
            for (let i = 0; i < node.data.length;) {
              const n = node.data.codePointAt(i) > 0xffff ? 2 : 1;
              range.setStart(node, i);
              range.setEnd(node, i + n);
              const r = range.getBoundingClientRect();
              if (!inside(r, box))
                faults.push(k + '/' + l + '/' + q + ' ' + node.data.substr(i, n) + ': ' +
                            JSON.stringify([r.left, r.top, r.right, r.bottom]) + ' outside ' +
                            JSON.stringify([box.left, box.top, box.right, box.bottom]));
              i += n;
            }
          }
        }
      }
    }
    return {
      sheets: sheets.length,
      lines: Array.from(sheets, (s) => s.querySelectorAll('.line').length),
      squares: [...new Set(Array.from(document.querySelectorAll('#text .line'),
                                      (l) => l.querySelectorAll('.square').length))],
      count: document.getElementById('sheets').textContent,
      faults: faults.slice(0, 5),
    };
  })()`;
  const check_sheets = async (width) => {
    for (const [query, sheets] of kSheetCases) {
      const {expected} = await check_address(page, file_base, query, {copy: false});
      const [columns, rows] = new URLSearchParams(query).get('genko').split('x').map(Number);
      const lines = expected.toString('utf8').split('\n').length - 1;
      const expected_sheets = sheets ?? Math.ceil(lines / rows);
      if (sheets !== null) assert.strictEqual(lines, sheets * rows, query);
      await page.evaluate('document.fonts.ready');
      const drawn = await page.evaluate(kSheetDrawing);
      assert.deepStrictEqual(drawn, {
        sheets: expected_sheets,
        lines: Array(expected_sheets).fill(rows),
        squares: [columns],
        count: `${expected_sheets}枚`,
        faults: [],
      }, query);
    }
    assert.ok(
        await page.evaluate('document.documentElement.scrollWidth <= window.innerWidth'),
        `${width} px`);
  };
  for (const [width, height] of [[1000, 800], [390, 844]]) {
    await step(`manuscript sheets at ${width} px: each character in its square`, async () => {
      await page.send(
          'Emulation.setDeviceMetricsOverride',
          {width, height, deviceScaleFactor: width < 500 ? 3 : 1, mobile: width < 500});
      await page.go('about:blank');
      try {
        await check_sheets(width);
      } finally {
        await page.send('Emulation.clearDeviceMetricsOverride');
      }
    });
  }

  await step('leaving the sheets keeps the text; a length in sheets takes them', async () => {
    await page.go(`${file_base}?dict=mojak&sheets=2&seed=4&genko=20x10`);
    await page.wait_for(kReady);
    const characters = (await shown(page)).length.replace(/[,文字]/g, '');
    const choose = async (selector, search) => {
      await page.evaluate(`document.querySelector(${JSON.stringify(selector)}).focus()`);
      await page.press(' ');
      await page.wait_for(`location.search === ${JSON.stringify(search)} && ${kReady}`);
      const now = await shown(page);
      assert.strictEqual(now.text, mojak_text_for(search.slice(1)).toString('utf8'), search);
    };
    await choose('input[value=vertical]', `?dict=mojak&chars=${characters}&seed=4&vertical=1`);
    // The same characters as the sheets held, as mojak-text --sheets makes them.
    const sheets = mojak_text_for('dict=mojak&sheets=2&seed=4&genko=20x10').toString('utf8');
    assert.strictEqual(
        (await shown(page)).text.replace(/\n/g, ''),
        sheets.replace(/[\n\f]/g, '').replace(/\u3000/g, ''));
    await page.evaluate(`document.getElementById('unit').value = 'sheets';
        document.getElementById('unit').dispatchEvent(new Event('change'))`);
    await page.wait_for(`location.search.includes('genko=') && ${kReady}`);
    assert.strictEqual(
        await page.evaluate('location.search'),
        `?dict=mojak&sheets=${Math.min(Number(characters), 50)}&seed=4&genko=20x20`);
  });

  await step('printed, each sheet is a page of A4 landscape', async () => {
    const pdfinfo = spawnSync('pdfinfo', ['-v']);
    if (pdfinfo.error) {
      console.log('skipped: pdfinfo (poppler-utils) is not installed');
      return;
    }
    for (const [query, pages] of [
           ['dict=mojak&sheets=2&seed=2026&genko=20x20', 2],
           ['dict=mojak&paragraphs=4&seed=9&genko=20x10', null],
         ]) {
      await page.go(`${file_base}?${query}`);
      await page.wait_for(kReady);
      const sheets = await page.evaluate(`document.querySelectorAll('#text .sheet').length`);
      if (pages !== null) assert.strictEqual(sheets, pages, query);
      const {data} = await page.send(
          'Page.printToPDF', {preferCSSPageSize: true, printBackground: true});
      const pdf = path.join(kScratch, 'sheets.pdf');
      fs.writeFileSync(pdf, Buffer.from(data, 'base64'));
      const info = execFileSync('pdfinfo', [pdf], {encoding: 'utf8'});
      assert.match(info, new RegExp(`^Pages: +${sheets}$`, 'm'), `${query}\n${info}`);
      // A4 landscape, 297 mm x 210 mm: 841.9 x 595.3 points, to a point.
      const [, width, height] = /^Page size: +([0-9.]+) x ([0-9.]+) pts/m.exec(info);
      assert.ok(
          Math.abs(width - 841.9) < 1 && Math.abs(height - 595.3) < 1, `${query}\n${info}`);
    }
  });

  await step(
      'odd: every character of the table, escaped in HTML as mojak-text escapes', async () => {
        const want = '窓' + kMappedCharacters.map(([, text]) => text).join('') + '辺';
        const {expected} = await check_address(page, file_base, 'dict=odd&sentences=1&seed=1');
        assert.ok(expected.toString('utf8').includes(want + kMarkup), expected.toString('utf8'));
        const html =
            await check_address(page, file_base, 'dict=odd&sentences=1&seed=1&format=html');
        assert.ok(
            html.expected.toString('utf8').includes(want + '&lt;&quot;&amp;\'&gt;'),
            html.expected.toString('utf8'));
      });

  await step(
      'a dictionary that cannot be loaded: the message mojak-text gives, nothing to copy',
      async () => {
        await page.go(`${file_base}?dict=broken&chars=10&seed=1`);
        await page.wait_for(kReady);
        const now = await shown(page);
        assert.ok(now.failed, now.text);
        const refused =
            spawnSync(mojak_text, ['-i', 'broken.mj1', '-c', '10'], {cwd: kDictionaries});
        assert.strictEqual(refused.status, 1);
        const message = refused.stderr.toString('utf8').replace(/^mojak-text: /, '').trim();
        assert.strictEqual(now.text, `文章を作れませんでした: ${message}\n`);
        assert.strictEqual(await page.evaluate(`document.getElementById('copy').disabled`), true);
      });

  await step(
      'an address that holds wrong values: the page says what it took, the fields show it',
      async () => {
        for (const [query, canonical, named] of kWrongAddresses) {
          await page.go(`${file_base}?${query}`);
          await page.wait_for(kReady);
          const now = await shown(page);
          assert.match(now.search, canonical, query);
          assert.strictEqual(now.text, mojak_text_for(now.search.slice(1)).toString('utf8'), query);
          const params = new URLSearchParams(now.search);
          const unit =
              ['chars', 'sentences', 'paragraphs', 'sheets'].find((key) => params.has(key));
          assert.deepStrictEqual(
              await page.evaluate(`['dict', 'count', 'unit', 'seed'].map(
                  (id) => document.getElementById(id).value)`),
              [params.get('dict'), params.get(unit), unit, params.get('seed')], query);
          const notices = await page.evaluate(
              `Array.from(document.querySelectorAll('#notice p'), (p) => p.textContent)`);
          assert.deepStrictEqual(
              notices.map((notice) => /^アドレスの (\S+) は使えません（.+）。.+にしました。$/
                                          .exec(notice)?.[1]),
              named, `${query}: ${notices.join(' ')}`);
          // The seed taken instead is named in the notice.
          if (named.some((name) => name.startsWith('seed='))) {
            assert.ok(
                notices.some((n) => n.includes(`シード ${params.get('seed')} にしました`)),
                notices.join(' '));
          }
        }
        // A change of the controls takes the notice away.
        await page.evaluate(`document.getElementById('new-text').click()`);
        assert.strictEqual(
            await page.evaluate(`document.getElementById('notice').textContent`), '');
      });

  await step('a length the unit cannot take: the one composed is shown, with a note', async () => {
    const value = (id) => page.evaluate(`document.getElementById(${JSON.stringify(id)}).value`);
    const count_note = () => page.evaluate(`document.getElementById('count-note').textContent`);
    const wait = (search) =>
        page.wait_for(`location.search === ${JSON.stringify(search)} && ${kReady}`);
    // Typed past the longest: the field and the text both hold the longest.
    await page.go(`${file_base}?dict=mojak&chars=200&seed=42`);
    await page.wait_for(kReady);
    await page.evaluate(
        `document.getElementById('count').focus(); document.getElementById('count').select()`);
    await page.type('200000');
    await wait('?dict=mojak&chars=100000&seed=42');
    assert.strictEqual(await value('count'), '100000');
    assert.strictEqual(await count_note(), '100,000文字まで');
    assert.strictEqual((await shown(page)).length, '100,000文字');
    // A new unit keeps the number where it fits, and takes the longest where it does not.
    const cases = [
      ['paragraphs=3', '300', ['ArrowUp', 'ArrowUp'], 'chars=300', ''],
      ['chars=200', '4000', ['ArrowDown'], 'sentences=4000', ''],
      ['sentences=5', '4000', ['ArrowDown'], 'paragraphs=1000', '1,000段落まで'],
    ];
    for (const [start, typed, keys, search, note] of cases) {
      await page.go(`${file_base}?dict=mojak&${start}&seed=42`);
      await page.wait_for(kReady);
      await page.evaluate(
          `document.getElementById('count').focus(); document.getElementById('count').select()`);
      await page.type(typed);
      await page.evaluate(`document.getElementById('unit').focus()`);
      for (const key of keys) await page.press(key);
      await wait(`?dict=mojak&${search}&seed=42`);
      assert.strictEqual(await value('count'), search.split('=')[1], `${start}, ${typed}`);
      assert.strictEqual(await count_note(), note, `${start}, ${typed}`);
      const now = await shown(page);
      assert.strictEqual(now.text, mojak_text_for(now.search.slice(1)).toString('utf8'));
    }
    // A number left that is none goes back to the one composed, saying what the field takes.
    await page.evaluate(
        `document.getElementById('count').focus(); document.getElementById('count').select()`);
    await page.type('0');
    await page.press('Tab');
    assert.strictEqual(await value('count'), '1000');
    assert.strictEqual(await count_note(), '1〜1,000段落');
    await page.evaluate(
        `document.getElementById('seed').focus(); document.getElementById('seed').select()`);
    // (Each beginning of a number past 32 bits is a seed; a sign makes none.)
    await page.type('-5');
    await page.press('Tab');
    assert.strictEqual(await value('seed'), '42');
    assert.strictEqual(
        await page.evaluate(`document.getElementById('seed-note').textContent`),
        'シードは 0〜4294967295');
    assert.strictEqual(
        await page.evaluate('location.search'), '?dict=mojak&paragraphs=1000&seed=42');
  });

  await step(
      'by keyboard alone: every control in order, each change in the address and the text',
      async () => {
        await page.go(`${file_base}?dict=mojak&chars=200&seed=42`);
        await page.wait_for(kReady);
        const focused = `(document.activeElement.id ||
                          document.activeElement.name + '=' + document.activeElement.value)`;
        const order = [];
        for (let i = 0; i < 13; i++) {
          await page.press('Tab');
          order.push(await page.evaluate(focused));
        }
        assert.deepStrictEqual(order, [
          'dict', 'open-file', 'count', 'unit', 'seed', 'new-text', 'format=plain', 'indent',
          'view=horizontal', 'ruby',
          'copy', 'print', 'text'
        ]);
        const check = async (search) => {
          // A key press reaches the page a moment after it is sent.
          await page.wait_for(`location.search === ${JSON.stringify(search)} && ${kReady}`)
              .catch(() => {});
          const now = await shown(page);
          assert.strictEqual(now.search, search);
          assert.strictEqual(now.text, mojak_text_for(search.slice(1)).toString('utf8'), search);
        };
        // The length, typed over.
        await page.evaluate(
            `document.getElementById('count').focus(); document.getElementById('count').select()`);
        await page.type('80');
        await check('?dict=mojak&chars=80&seed=42');
        // A number that is none leaves the text alone, marked; leaving the field puts it back.
        await page.evaluate(`document.getElementById('count').select()`);
        await page.press('Backspace');
        assert.strictEqual(
            await page.evaluate(`document.getElementById('count').getAttribute('aria-invalid')`),
            'true');
        await check('?dict=mojak&chars=80&seed=42');
        await page.press('Tab');
        assert.strictEqual(await page.evaluate(`document.getElementById('count').value`), '80');
        // The unit: the number stays.
        await page.evaluate(`document.getElementById('unit').focus()`);
        await page.press('ArrowDown');
        await check('?dict=mojak&sentences=80&seed=42');
        // The seed, typed over.
        await page.evaluate(
            `document.getElementById('seed').focus(); document.getElementById('seed').select()`);
        await page.type('1234567890');
        await check('?dict=mojak&sentences=80&seed=1234567890');
        // A new text: a fresh seed of 16 bits, a new entry in the history, Back gives the last one.
        await page.evaluate(`document.getElementById('new-text').focus()`);
        await page.press('Enter');
        await page.wait_for(`!location.search.includes('seed=1234567890')`);
        const fresh = new URLSearchParams(await page.evaluate('location.search')).get('seed');
        assert.ok(Number(fresh) < 65536, fresh);
        await check(`?dict=mojak&sentences=80&seed=${fresh}`);
        await page.evaluate('history.back()');
        await page.wait_for(`location.search.includes('seed=1234567890')`);
        await check('?dict=mojak&sentences=80&seed=1234567890');
        assert.strictEqual(
            await page.evaluate(`document.getElementById('seed').value`), '1234567890');
        // The indent, then HTML, which takes none.
        await page.evaluate(`document.getElementById('indent').focus()`);
        await page.press(' ');
        await check('?dict=mojak&sentences=80&seed=1234567890&indent=1');
        await page.evaluate(`document.querySelector('input[value=plain]').focus()`);
        await page.press('ArrowDown');
        await check('?dict=mojak&sentences=80&seed=1234567890&format=html');
        assert.strictEqual(await page.evaluate(`document.getElementById('indent').disabled`), true);
        assert.strictEqual(
            await copied(page),
            mojak_text_for('dict=mojak&sentences=80&seed=1234567890&format=html').toString('utf8'));
        // The dictionary.
        if (shipped.length > 1) {
          await page.evaluate(`document.getElementById('dict').focus()`);
          await page.press('ArrowDown');
          await check(`?dict=${shipped[1]}&sentences=80&seed=1234567890&format=html`);
        }
      });

  await step(
      'nothing above the text moves whatever is composed, on a wide screen or a phone',
      async () => {
        // The text's own height grows with it; everything else keeps its box.
        const where = `Array.from(
            document.querySelectorAll(
                '#controls, .summary, .bar, #copy, #length, #status, .command, #text'),
            (e) => { const r = e.getBoundingClientRect();
                     return e.id === 'text' ? [r.top, r.left, r.width]
                                            : [r.top, r.left, r.width, r.height]; })`;
        for (const [width, height] of [[1000, 800], [360, 740]]) {
          await page.send(
              'Emulation.setDeviceMetricsOverride',
              {width, height, deviceScaleFactor: 1, mobile: width < 500});
          // The new size reaches the next page only once a page has been shown at it.
          await page.go('about:blank');
          let first = null;
          for (const query
                   of ['chars=1&seed=0', 'chars=100000&seed=4294967295', 'paragraphs=1000&seed=7',
                       'sentences=5000&seed=65535&format=html',
                       `dict=${shipped.at(-1)}&chars=5&seed=5&indent=1`]) {
            await page.go(`${file_base}?${query}`);
            await page.wait_for(kReady);
            await page.evaluate(`document.getElementById('copy').click()`);
            await page.wait_for(`document.getElementById('status').textContent !== ''`);
            // Nothing moved from the first frame on, the copy's message included.
            assert.deepStrictEqual(await page.evaluate(kLayoutShifts), [], `${width} px: ${query}`);
            const now = await page.evaluate(where);
            if (first === null) first = now;
            assert.deepStrictEqual(now, first, `${width} px: ${query}`);
          }
          // The page fits the width: nothing scrolls sideways.
          assert.ok(
              await page.evaluate('document.documentElement.scrollWidth <= window.innerWidth'),
              `${width} px`);
        }
        await page.send('Emulation.clearDeviceMetricsOverride');
      });

  await step('on a phone the controls fold into a line, and eight lines of text show', async () => {
    await page.send(
        'Emulation.setDeviceMetricsOverride',
        {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    await page.go('about:blank');
    await page.go(`${file_base}?dict=mojak&chars=2000&seed=42&indent=1`);
    await page.wait_for(kReady);
    // The lines of the text wholly within the first screen.
    const lines_shown = `(() => {
      const range = document.createRange();
      let lines = 0;
      for (const p of document.getElementById('text').children) {
        range.selectNodeContents(p);
        for (const r of range.getClientRects()) lines += r.top >= 0 && r.bottom <= innerHeight;
      }
      return lines;
    })()`;
    const shown_box = (id) => page.evaluate(
        `document.getElementById(${JSON.stringify(id)}).getClientRects().length > 0`);
    const lines = await page.evaluate(lines_shown);
    assert.ok(lines >= 8, `${lines} lines`);
    assert.strictEqual(await shown_box('controls'), false);
    assert.strictEqual(
        await page.evaluate(`document.getElementById('summary').textContent`),
        'mojak・2,000文字・シード 42・字下げ');
    // Opened, the controls work as on a wide screen; closed, they fold again.
    await page.evaluate(`document.getElementById('show-controls').focus()`);
    await page.press('Enter');
    assert.strictEqual(await shown_box('controls'), true);
    assert.strictEqual(
        await page.evaluate(
            `document.getElementById('show-controls').getAttribute('aria-expanded')`),
        'true');
    await page.press('Tab');
    assert.strictEqual(await page.evaluate('document.activeElement.id'), 'dict');
    await page.evaluate(
        `document.getElementById('seed').focus(); document.getElementById('seed').select()`);
    await page.type('7');
    await page.wait_for(`location.search === '?dict=mojak&chars=2000&seed=7&indent=1'`);
    assert.strictEqual(
        await page.evaluate(`document.getElementById('summary').textContent`),
        'mojak・2,000文字・シード 7・字下げ');
    await page.evaluate(`document.getElementById('show-controls').click()`);
    assert.strictEqual(await shown_box('controls'), false);
    await page.send('Emulation.clearDeviceMetricsOverride');
  });

  await step('without the asynchronous clipboard, the copy is made the older way', async () => {
    await page.go(`${file_base}?dict=mojak&chars=90&seed=90&indent=1`);
    await page.wait_for(kReady);
    await page.evaluate(`Object.defineProperty(navigator, 'clipboard', {value: undefined})`);
    assert.strictEqual(await page.evaluate(`navigator.clipboard === undefined`), true);
    await page.evaluate(`document.getElementById('copy').focus()`);
    await page.press('Enter');
    await page.wait_for(`document.getElementById('status').textContent !== ''`);
    assert.strictEqual(
        await page.evaluate(`document.getElementById('status').textContent`), 'コピーしました');
    assert.strictEqual(await page.evaluate(`document.activeElement.id`), 'copy');
    await page.go('about:blank');
    await page.go(`${file_base}?dict=mojak&chars=1&seed=1`);
    assert.strictEqual(
        await page.evaluate('navigator.clipboard.readText()'),
        mojak_text_for('dict=mojak&chars=90&seed=90&indent=1').toString('utf8'));
  });

  const inner_html = `Array.from(document.querySelectorAll('#text > p'), (p) => p.innerHTML)`;
  const ruby_control = `[document.getElementById('ruby').value, document.getElementById('ruby').disabled,
                         document.getElementById('ruby-note').textContent]`;
  // Ruby over readings written by hand: the words of each level, shown in HTML and copied in
  // the notation of e-text archives (the HTML format copies its HTML), the length that of the
  // base text, the address and the command keeping the choice.
  await step('ruby over readings written by hand: each level, format and view', async () => {
    const base = rubied_sentence([]).html;
    assert.strictEqual(mojak_text_for('dict=rubied&sentences=1&seed=1').toString('utf8'), `${base}\n`);
    for (const [level, words] of kRubyLevels) {
      const {html, aozora} = rubied_sentence(words);
      for (const [extra, options] of [['', ''], ['&format=html', ' -f html'],
                                      ['&vertical=1', ' -f html --vertical']]) {
        const query = `dict=rubied&sentences=1&seed=1${extra}&ruby=${level}`;
        await page.go(`${file_base}?${query}`);
        await page.wait_for(kReady);
        const now = await shown(page);
        assert.ok(!now.failed, `${query}: ${now.text}`);
        assert.strictEqual(now.search, `?${query}`);
        assert.strictEqual(now.length, '16文字', query);
        const form = extra === '' ? 'aozora' : 'html';
        assert.strictEqual(
            now.command,
            `mojak-text -i rubied -S 1 --seed 1${options} --ruby=${form}` +
                (level === 'all' ? '' : ` --ruby-for=${level}`),
            query);
        if (extra === '&format=html') {
          assert.strictEqual(now.text, `<p>${html}</p>\n`, query);
          assert.strictEqual(await copied(page), `<p>${html}</p>\n`, query);
        } else {
          assert.deepStrictEqual(await page.evaluate(inner_html), [html], query);
          assert.strictEqual(await copied(page), `${aozora}\n`, query);
        }
      }
    }
    // On a sheet each reading stands in the strip right of its line, beside the squares of its
    // base: [square, reading, squares] (the first square the indent).
    const kSheetRuby = `Array.from(document.querySelectorAll('#text .line'), (line) => {
      const box = line.getBoundingClientRect();
      return Array.from(line.querySelectorAll('.square'), (square, i) => {
        const ruby = square.querySelector('.ruby');
        if (!ruby) return null;
        const r = ruby.getBoundingClientRect(), s = square.getBoundingClientRect();
        const beside = r.left >= box.right - 1 && r.right <= box.right + 10 &&
                       Math.abs(r.top - s.top) <= 1 &&
                       Math.abs(r.height - s.height * Number(ruby.style.getPropertyValue('--ruby-squares'))) <= 2;
        return [i, ruby.textContent, Number(ruby.style.getPropertyValue('--ruby-squares')), beside];
      }).filter((x) => x !== null);
    }).filter((line) => line.length > 0)`;
    await page.go(`${file_base}?dict=rubied&sentences=1&seed=1&genko=20x10&ruby=all`);
    await page.wait_for(kReady);
    await page.evaluate('document.fonts.ready');
    assert.deepStrictEqual(await page.evaluate(kSheetRuby), [[
      [1, 'しず', 1, true], [4, 'ばら', 2, true], [7, 'しず', 1, true], [10, 'がっこう', 2, true],
      [13, 'た', 1, true]
    ]]);
    assert.strictEqual((await shown(page)).length, '16文字');
    // The sheets copy as mojak-text --genko writes them: the lines of their base.
    assert.strictEqual(
        (await shown(page)).command, 'mojak-text -i rubied -S 1 --seed 1 --genko=20x10');
    assert.strictEqual(await copied(page), `\u3000${base}\n`);
    // Chosen in the list, by keyboard: the address takes it, and so does a sheet.
    await page.go(`${file_base}?dict=rubied&sentences=1&seed=1`);
    await page.wait_for(kReady);
    assert.deepStrictEqual(await page.evaluate(inner_html), [base]);
    await page.evaluate(`document.getElementById('ruby').focus()`);
    await page.press('ArrowDown');
    await page.press('ArrowDown');
    await page.wait_for(`location.search.endsWith('&ruby=joyo') && ${kReady}`);
    assert.deepStrictEqual(await page.evaluate(inner_html), [rubied_sentence(['薔薇']).html]);
    await page.evaluate(`document.querySelector('input[value="20x20"]').click()`);
    await page.wait_for(
        `location.search === '?dict=rubied&sentences=1&seed=1&genko=20x20&ruby=joyo' && ${kReady}`);
    assert.deepStrictEqual(await page.evaluate(kSheetRuby), [[[4, 'ばら', 2, true]]]);
  });

  // Ruby over the readings that MeCab worked out when the page was built: whatever the level,
  // the text with its readings taken away is the text of mojak-text without ruby. Built where
  // MeCab is missing, a dictionary has none, and its list says so.
  const with_readings = /readings for ruby: (.*)$/m.exec(build)[1].trim().split(' ');
  await step('ruby from MeCab on the shipped dictionaries: the same text under it', async () => {
    assert.ok(with_readings.includes('rubied'), with_readings.join(' '));
    assert.ok(!with_readings.includes('broken'), with_readings.join(' '));
    const without_ruby = (text) => text.replace(/《[^》]*》/g, '').replace(/｜/g, '');
    for (const name of shipped) {
      if (!with_readings.includes(name)) {
        await page.go(`${file_base}?dict=${name}&chars=50&seed=1`);
        await page.wait_for(kReady);
        const [, disabled, said] = await page.evaluate(ruby_control);
        assert.ok(disabled && said.includes('読みがありません'), `${name}: ${said}`);
        continue;
      }
      for (const query of ['paragraphs=3&seed=2026&ruby=all', 'chars=500&seed=7&ruby=grade:3',
                           'paragraphs=2&seed=5&ruby=joyo&vertical=1',
                           'sentences=13&seed=65535&ruby=grade:6&indent=1',
                           'paragraphs=2&seed=9&ruby=all&format=html',
                           'sheets=1&seed=3&genko=20x20&ruby=all']) {
        const label = `${name}: ${query}`;
        await page.go(`${file_base}?dict=${name}&${query}`);
        await page.wait_for(kReady);
        const params = new URLSearchParams(`dict=${name}&${query}`);
        const level = params.get('ruby');
        for (const key of ['ruby', 'vertical', 'format']) params.delete(key);
        const plain = mojak_text_for(params.toString()).toString('utf8');
        const now = await shown(page);
        assert.ok(!now.failed, `${label}: ${now.text}`);
        assert.strictEqual(now.length.replace(/,/g, ''), `${characters_of(plain, params)}文字`, label);
        const copy = await copied(page);
        if (query.includes('format=html')) {
          // Each paragraph its line, the markup and the readings taken away.
          const lines = copy.split('\n').slice(0, -1).map((line) => line
              .replace(/^<p>|<\/p>$/g, '').replace(/<rp>[^<]*<\/rp>|<rt>[^<]*<\/rt>|<\/?ruby>/g, '')
              .replace(/&(amp|lt|gt);/g, (e, entity) => ({amp: '&', lt: '<', gt: '>'})[entity]));
          assert.strictEqual(lines.join('\n\n') + '\n', plain, label);
          assert.match(copy, /<rt>/, label);
          continue;
        }
        assert.strictEqual(without_ruby(copy), plain, label);
        // What the page shows, the readings taken away: paragraphs, or a sheet's lines.
        const base = await page.evaluate(`(() => {
          const text = (e) => {
            const copy = e.cloneNode(true);
            for (const r of copy.querySelectorAll('rt, rp, .ruby')) r.remove();
            return copy.textContent;
          };
          const lines = Array.from(document.querySelectorAll('#text .line'), text);
          while (lines.length > 0 && lines.at(-1) === '') lines.pop();
          return lines.length > 0 ? lines.map((line) => line + '\\n').join('') :
              Array.from(document.querySelectorAll('#text > p'), text).join('\\n\\n') + '\\n';
        })()`);
        assert.strictEqual(base, plain, label);
        const groups = await page.evaluate(`document.querySelectorAll('#text ruby, #text .ruby').length`);
        // (A sheet copies its base alone.)
        if (!params.has('genko')) assert.strictEqual(groups, (copy.match(/《/g) ?? []).length, label);
        if (level === 'all') assert.ok(groups > 0, label);
      }
    }
  });

  // Dictionaries of the user's own, each opened from the file button or dropped onto the page:
  // listed under the file's name, chosen, composed from as mojak-text composes from the file,
  // the address and the command naming it, its warnings or why it cannot be read in the notice.
  // The files lie outside the page's folder, so the check below that the page asks for nothing
  // else also shows that they are read in the page, not fetched.
  await step('a dictionary file of the user\'s own, opened or dropped', async () => {
    const own = path.join(kScratch, 'own');
    const again = path.join(kScratch, 'again');
    fs.mkdirSync(own);
    fs.mkdirSync(again);
    const sjis = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], {input: text});
    fs.writeFileSync(path.join(own, 'mine.mj1'), sjis(own_dictionary('灯台')));
    fs.writeFileSync(path.join(own, 'my words.txt'), '\ufeff' + own_dictionary('岬の灯台'));
    fs.writeFileSync(path.join(own, 'settings.mj1'), '/ZZ\r\n' + own_dictionary('港'));
    fs.writeFileSync(path.join(own, 'two.mj1'), 'a\r\n@\r\nb\r\n@\r\n');
    // mojak-text reads a name without a dot as the name with .mj1: the file's twin.
    fs.writeFileSync(path.join(own, 'mojak'), sjis(own_dictionary('船')));
    fs.copyFileSync(path.join(own, 'mojak'), path.join(own, 'mojak.mj1'));
    // The same name again, edited since: it takes the place of the first.
    fs.writeFileSync(path.join(again, 'mine.mj1'), sjis(own_dictionary('灯台守の小屋')));
    const kSettingIgnored = /^settings\.mj1:1: この設定は使えません: \/ZZ$/;
    const kCases = [
      // how, folder, file; the list's name (null: not added); the notices (patterns)
      ['button', own, 'mine.mj1', 'mine.mj1', []],
      ['drop', own, 'my words.txt', 'my words.txt', []],
      ['button', own, 'settings.mj1', 'settings.mj1', [kSettingIgnored]],
      // The dictionary chosen stays, and so does what its file says.
      ['drop', own, 'two.mj1', null,
       [kSettingIgnored, /^two\.mj1 を辞書として開けませんでした: two\.mj1: .*2 of its seven/]],
      ['button', again, 'mine.mj1', 'mine.mj1', []],
      // A file of the name of one of the page's dictionaries is marked as the file's.
      ['drop', own, 'mojak', 'mojak（ファイル）', []],
    ];
    await page.go(`${file_base}?dict=mojak&chars=120&seed=42`);
    await page.wait_for(kReady);
    const listed = [];
    const opened_list = `Array.from(document.querySelectorAll('#dict optgroup option'), (o) => o.text)`;
    const notices = `Array.from(document.querySelectorAll('#notice p'), (p) => p.textContent)`;
    let before = await shown(page);
    for (const [how, folder, file, name, notices_said] of kCases) {
      const label = `${how} ${path.join(path.basename(folder), file)}`;
      const file_path = path.join(folder, file);
      // Marks of what the page has not done yet: it puts back both.
      await page.evaluate(`document.getElementById('text').setAttribute('aria-busy', 'wait');
                           document.getElementById('notice').replaceChildren()`);
      if (how === 'button') {
        // As a user's choice in the file dialog that the button opens.
        const {root} = await page.send('DOM.getDocument');
        const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#file'});
        await page.send('DOM.setFileInputFiles', {files: [file_path], nodeId});
      } else {
        const bytes = fs.readFileSync(file_path).toString('base64');
        const dropping = await page.evaluate(`(() => {
          const data = new DataTransfer();
          data.items.add(new File([Uint8Array.from(atob('${bytes}'), (c) => c.charCodeAt(0))],
                                  ${JSON.stringify(file)}));
          const target = document.getElementById('text');
          for (const type of ['dragenter', 'dragover']) {
            target.dispatchEvent(new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
          }
          const dropping = document.body.classList.contains('dropping');
          const drop = new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true});
          target.dispatchEvent(drop);
          return [dropping, drop.defaultPrevented, document.body.classList.contains('dropping')];
        })()`);
        // Marked while held over the page; the drop is the page's, not the browser's.
        assert.deepStrictEqual(dropping, [true, true, false], label);
      }
      if (name === null) {
        await page.wait_for(`document.querySelectorAll('#notice p').length > 0`);
        assert.deepStrictEqual(await shown(page), before, label);
      } else {
        await page.wait_for(`document.getElementById('text').getAttribute('aria-busy') === 'false'`);
        if (!listed.includes(name)) listed.push(name);
        const now = await shown(page);
        assert.strictEqual(await page.evaluate(`document.getElementById('dict').value`), name, label);
        assert.strictEqual(now.search, `?dict=${encodeURIComponent(name)}&chars=120&seed=42`, label);
        const expected = execFileSync(
            mojak_text, ['-i', file.includes('.') ? file_path : `${file_path}.mj1`, '-c', '120',
                         '--seed', '42']);
        assert.strictEqual(now.text, expected.toString('utf8'), label);
        assert.notStrictEqual(now.text, before.text, label);
        // The command names the file, run where it lies (a name with a space quoted).
        const [program, ...args] =
            now.command.replace(/'([^']*)'/, (quoted, inner) => inner.replace(/ /g, '\0'))
                .split(' ').map((arg) => arg.replace(/\0/g, ' '));
        assert.strictEqual(program, 'mojak-text', label);
        assert.strictEqual(
            execFileSync(mojak_text, args, {cwd: folder}).toString('hex'), expected.toString('hex'),
            `${label}: ${now.command}`);
        before = now;
      }
      assert.deepStrictEqual(await page.evaluate(opened_list), listed, label);
      const said = await page.evaluate(notices);
      assert.strictEqual(said.length, notices_said.length, `${label}: ${said}`);
      notices_said.forEach((pattern, i) => assert.match(said[i], pattern, label));
    }
    // An opened file has no readings: the ruby list says so.
    const [, disabled, said] = await page.evaluate(ruby_control);
    assert.ok(disabled && said.startsWith('開いたファイルの辞書には読みがありません'), said);
    // The page's own dictionaries are listed as they were, and a file's chosen again composes.
    assert.deepStrictEqual(
        await page.evaluate(`Array.from(document.getElementById('dict').options, (o) => o.value)`),
        [...shipped, 'odd', 'broken', 'words', 'numbers', 'rubied', ...listed]);
    await page.evaluate(`(() => { const dict = document.getElementById('dict');
      dict.value = 'my words.txt'; dict.dispatchEvent(new Event('change')); })()`);
    assert.strictEqual(
        (await shown(page)).text,
        execFileSync(mojak_text, ['-i', path.join(own, 'my words.txt'), '-c', '120', '--seed', '42'])
            .toString('utf8'));
  });

  await step('opened from disk, the page asks for nothing but its own files', () => {
    const foreign =
        requests.filter((url) => !url.startsWith(`file://${kPage}/`) && !url.startsWith('data:'));
    assert.deepStrictEqual(foreign, []);
  });

  const server = await serve(kPage);
  await step('from a static server', async () => {
    const base = `http://127.0.0.1:${server.address().port}/index.html`;
    await check_address(page, base, 'dict=mojak&chars=300&seed=42');
    await check_address(page, base, `dict=${shipped.at(-1)}&paragraphs=2&seed=8&format=html`);
  });
  server.close();

  await step('no error in the page', () => assert.deepStrictEqual(page.errors, []));
  await browser.close();
  fs.rmSync(kScratch, {recursive: true, force: true});
  console.log(failures === 0 ? 'the page gives the text of mojak-text' : `${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(error.stack || error);
  fs.rmSync(kScratch, {recursive: true, force: true});
  process.exit(1);
});
