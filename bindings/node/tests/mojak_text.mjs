// What the built mojak-text ($MOJAK_TEXT) makes of the fixtures, for the tests under Node and in
// a browser to compare with; $MOJAK_DICTIONARIES is the folder of the CMake build's dictionaries.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { allCodes, kLengths, oddDictionary } from './fixtures.mjs';

/// The dictionary file that the build made under \a name.
export const built = (name) => path.join(process.env.MOJAK_DICTIONARIES, `${name}.mj1`);

/// mojak-text run on the dictionary \a file with \a args: { stdout, stderr }, in UTF-8.
export function run(file, args) {
  const done = spawnSync(process.env.MOJAK_TEXT, ['-i', file, ...args], { encoding: 'utf-8' });
  assert.equal(done.status, 0, done.stderr);
  return done;
}

/// What mojak-text prints for \a file and \a args, without the final line feed.
export function text(file, args) {
  const { stdout } = run(file, args);
  assert.ok(stdout.endsWith('\n'));
  return stdout.slice(0, -1);
}

/// Runs \a use with the path of a scratch file holding \a bytes.
export function withFile(bytes, use) {
  const folder = mkdtempSync(path.join(tmpdir(), 'mojak-test-'));
  try {
    const file = path.join(folder, 'fixture.mj1');
    writeFileSync(file, bytes);
    return use(file);
  } finally {
    rmSync(folder, { recursive: true });
  }
}

const lengths = (file) =>
  kLengths.map(([option, , count, seed]) =>
    text(file, ['--seed', String(seed), option, String(count)]),
  );

/// mojak-text's texts of composeAll's cases (fixtures.mjs), for the shipped dictionaries \a names.
export function expectedAll(names) {
  const shipped = Object.fromEntries(names.map((name) => [name, lengths(built(name))]));
  const odd = withFile(oddDictionary(), lengths);
  // Each unknown setting line is reported as "FILE:LINE: setting ignored: TEXT".
  const codes = withFile(allCodes().bytes, (file) =>
    run(file, ['-p', '1'])
      .stderr.split('\n')
      .slice(0, -1)
      .map((line) => line.slice(line.indexOf(': setting ignored: ') + 19)),
  );
  return { shipped, odd, codes };
}

/// Asserts that \a got, from composeAll, holds the texts of \a expected, from expectedAll.
export function assertSameTexts(got, expected) {
  assert.deepEqual(Object.keys(got.shipped).sort(), Object.keys(expected.shipped).sort());
  const cases = kLengths.map(([option, , count, seed]) => `${option} ${count} --seed ${seed}`);
  for (const [name, texts] of Object.entries(expected.shipped)) {
    texts.forEach((t, i) => assert.equal(got.shipped[name][i], t, `${name}.mj1 ${cases[i]}`));
  }
  expected.odd.forEach((t, i) => assert.equal(got.odd[i], t, `the odd bytes, ${cases[i]}`));
  const { codes } = allCodes();
  assert.equal(got.codes.length, codes.length);
  assert.equal(expected.codes.length, codes.length);
  expected.codes.forEach((t, i) => {
    const hex = Buffer.from(codes[i]).toString('hex');
    assert.equal(got.codes[i], t, `the bytes ${hex}`);
  });
}
