// The package's CommonJS entry point: the same names as the ES module, and the same text, that
// of mojak-text. Run by run.sh, as mojak.test.mjs is.
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { test } = require('node:test');

const mojak = require('mojak');

test('require("mojak") gives what import gives', async () => {
  const imported = await import('mojak');
  assert.deepEqual(Object.keys(mojak).sort(), Object.keys(imported).sort());
  assert.equal(mojak.version, imported.version);
  const file = path.join(process.env.MOJAK_DICTIONARIES, 'mojak.mj1');
  const printed = spawnSync(process.env.MOJAK_TEXT, ['-i', file, '--seed', '42', '-c', '500'], {
    encoding: 'utf-8',
  }).stdout;
  assert.equal(mojak.compose({ seed: 42, chars: 500 }), printed.slice(0, -1));
  const sentence = (module) => new module.Composer(undefined, 42).sentence();
  assert.equal(sentence(mojak), sentence(imported));
});
