// The npm package in headless Chromium: the page browser.html composes the cases of
// fixtures.mjs with the installed package's ES module, and they must be the texts of mojak-text
// (a browser's shift_jis decoder differs from Node's on bytes that form no character). Run by
// run.sh with $CHROMIUM, in the scratch project where the package is installed.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { assertSameTexts, expectedAll } from './mojak_text.mjs';

/// The text of the page's #result once it has loaded, in a fresh profile, with nothing that
/// reaches the network; its modules are read from disk.
function resultOf(page) {
  const profile = mkdtempSync(path.join(tmpdir(), 'mojak-chromium-'));
  try {
    const args = [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--allow-file-access-from-files',
      `--user-data-dir=${profile}`,
      '--dump-dom',
      pathToFileURL(page).href,
    ];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid() === 0) args.unshift('--no-sandbox');
    const done = spawnSync(process.env.CHROMIUM, args, { encoding: 'utf-8', timeout: 120000 });
    assert.equal(done.status, 0, done.stderr);
    const found = /<pre id="result">([^<]*)<\/pre>/.exec(done.stdout);
    assert.ok(found, done.stdout);
    return JSON.parse(decodeURIComponent(found[1]));
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

test('the texts of mojak-text in a browser', () => {
  const result = resultOf(path.resolve('browser.html'));
  assert.equal(result.error, undefined);
  assertSameTexts(result.texts, expectedAll(Object.keys(result.texts.shipped)));
});
