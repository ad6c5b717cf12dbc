// The vertical page of mojak-text in headless Chromium: the page is set vertical-rl, and each
// two-digit number, and no other, stands upright across the line.
// Usage: node genko_pages.js CHROMIUM PAGE
'use strict';

const path = require('path');
const {Browser} = require('./browser.js');

async function main() {
  const [chromium, page_file] = process.argv.slice(2);
  const browser = await Browser.launch(chromium);
  let failed = false;
  try {
    const page = await browser.new_page();
    await page.go('file://' + path.resolve(page_file));
    const seen = await page.evaluate(`(() => ({
      html: getComputedStyle(document.documentElement).writingMode,
      body: getComputedStyle(document.body).writingMode,
      upright: [...document.querySelectorAll('p span')].map(
          (s) => [s.textContent, getComputedStyle(s).textCombineUpright]),
      text: document.querySelector('p').textContent,
    }))()`);
    const expect = (what, got, want) => {
      if (JSON.stringify(got) === JSON.stringify(want)) return;
      console.log(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
      failed = true;
    };
    expect('writing-mode of the page', seen.html, 'vertical-rl');
    expect('writing-mode of its body', seen.body, 'vertical-rl');
    expect('numbers set upright', seen.upright, [['12', 'all'], ['12', 'all']]);
    expect('the text', seen.text, '2026年の12月が扉を叩く。2026年の12月が扉を叩く。');
    if (page.errors.length) {
      console.log(page.errors.join('\n'));
      failed = true;
    }
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(e.stack || String(e));
  process.exit(1);
});
