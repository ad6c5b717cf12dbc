// Dictionaries and lengths that the package's tests compose both under Node and in a browser
// (browser.html), to compare with what mojak-text makes of them.

/// The bytes of \a parts: strings (ASCII) and arrays of bytes, one after another.
export function bytesOf(...parts) {
  return new Uint8Array(
    parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)),
  );
}

const isLead = (b) => (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);

/// Every byte from 0x80 alone, every lead byte before a space and before every byte that may
/// end a character, each as an unknown setting line, whose text the dictionary's warnings give
/// back: { bytes, codes }, codes being the bytes of each line after its /ZZ.
export function allCodes() {
  const codes = [];
  for (let b = 0x80; b <= 0xff; ++b) {
    codes.push([b]);
    if (!isLead(b)) continue;
    codes.push([b, 0x20]);
    for (let t = 0x40; t <= 0xff; ++t) if (t !== 0x7f) codes.push([b, t]);
  }
  // A noun, so that the only warnings are those of the setting lines.
  const bytes = bytesOf(...codes.flatMap((c) => ['/ZZ', c, '\n']), 'neko\n', '@\n'.repeat(7));
  return { bytes, codes };
}

/// A dictionary whose phrases end in a lead byte (which the next phrase's first byte may
/// complete), hold bytes and pairs that the code page does not have, or half-width katakana.
export function oddDictionary() {
  const sections = [
    ['neko', [0x80], [0x85, 0x40], [0x85, 0x80], [0xa0], [0xfd], [0xb1, 0xb2], [0x94, 0x4c, 0x81]],
    ['wa', [0x82, 0xcd], [0x83, 0x4c, 0xe0]],
    [[0xff], 'yukkuri'],
    ['shimeru', [0x81, 0xfd]],
    ['sagasu', [0x81, 0x20]],
    ['kedo,'],
    ['rashii'],
  ];
  return bytesOf(...sections.flatMap((phrases) => [...phrases.flatMap((p) => [p, '\n']), '@\n']));
}

/// Lengths to compose, each as mojak-text's option, compose's option, the count and the seed:
/// seeds below 65536 and above, up to the largest; lengths of one unit and of many.
export const kLengths = [
  ['-p', 'paragraphs', 1, 42],
  ['-p', 'paragraphs', 4, 0],
  ['-S', 'sentences', 1, 7],
  ['-S', 'sentences', 13, 65536 + 42],
  ['-c', 'chars', 1, 42],
  ['-c', 'chars', 200, 42],
  ['-c', 'chars', 3000, 4294967295],
];

const lengthsOf = (compose, dictionary) =>
  kLengths.map(([, unit, count, seed]) => compose({ dictionary, seed, [unit]: count }));

/// The texts that the package composes of the cases above, where mojak-text gives its own:
/// { shipped: { NAME: [text, ...] }, odd: [text, ...], codes: [warning text, ...] }.
export function composeAll({ compose, Dictionary }) {
  const shipped = {};
  for (const name of Dictionary.installedNames()) {
    const dictionary = Dictionary.installed(name);
    shipped[name] = lengthsOf(compose, dictionary);
  }
  const odd = lengthsOf(compose, new Dictionary(oddDictionary()));
  const codes = new Dictionary(allCodes().bytes, 'codes.mj1').warnings.map((w) => w.text);
  return { shipped, odd, codes };
}
