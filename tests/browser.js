// Headless Chromium driven over the DevTools protocol on a pipe (no package, no port): for the
// tests of the web page, its benchmark and its screenshot.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

/// The Chromium program: $CHROMIUM, or the first of Debian's names on the PATH; null if none.
function find_chromium() {
  const candidates =
      process.env.CHROMIUM ? [process.env.CHROMIUM] : ['chromium', 'chromium-browser'];
  for (const name of candidates) {
    if (name.includes('/')) {
      if (fs.existsSync(name)) return name;
      continue;
    }
    for (const dir of (process.env.PATH || '').split(':')) {
      const file = path.join(dir, name);
      if (dir && fs.existsSync(file)) return file;
    }
  }
  return null;
}

class Browser {
  /// Starts Chromium headless with a fresh profile, with nothing that reaches the network.
  static async launch(executable, {width = 1000, height = 800} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mojak-chromium-'));
    const args = [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--hide-scrollbars',
      '--mute-audio',
      `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`,
      '--remote-debugging-pipe',
      'about:blank',
    ];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(executable, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next_id = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (chunk) => (this.stderr = (this.stderr + chunk).slice(-4000)));
    // Messages are JSON, each ended by a NUL byte.
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const {reject} of this.pending.values())
        reject(new Error(`Chromium exited:\n${this.stderr}`));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error)
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else
        waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  /// Sends a protocol command (to the page of \a session, when given) and waits for its answer.
  send(method, params = {}, session = undefined) {
    const id = this.next_id++;
    const message = {id, method, params};
    if (session) message.sessionId = session;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  /// A new tab, attached.
  async new_page() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), this.exited]);
    } catch (error) {
      this.child.kill();
    }
    await this.exited;
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, session) {
    this.browser = browser;
    this.session = session;
    this.errors = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== session) return;
      if (message.method === 'Runtime.exceptionThrown')
        this.errors.push(
            message.params.exceptionDetails.exception?.description ||
            message.params.exceptionDetails.text);
      if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error')
        this.errors.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.session);
  }

  /// The value of \a expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const {result, exceptionDetails} = await this.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
      userGesture: true,
    });
    if (exceptionDetails)
      throw new Error(
          `${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  /// Waits until \a expression is true in the page, up to \a timeout milliseconds.
  async wait_for(expression, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(`Boolean(${expression})`)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  /// Opens \a url and waits for its load event.
  async go(url) {
    const loaded = new Promise((resolve) => {
      const listener = (message) => {
        if (message.sessionId === this.session && message.method === 'Page.loadEventFired') {
          this.browser.listeners.splice(this.browser.listeners.indexOf(listener), 1);
          resolve();
        }
      };
      this.browser.listeners.push(listener);
    });
    const {errorText} = await this.send('Page.navigate', {url});
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  /// Presses a key as a keyboard does: \a key is a DOM key name ("Tab", "Enter", " ", "a").
  async press(key, {shift = false} = {}) {
    const codes = {Tab: 9, Enter: 13, ' ': 32, ArrowDown: 40, ArrowUp: 38, Backspace: 8};
    const keyCode = codes[key] ?? key.toUpperCase().charCodeAt(0);
    const text = key === 'Enter' ? '\r' : key.length === 1 ? key : undefined;
    const common = {
      key,
      code: key === ' ' ? 'Space' : key,
      windowsVirtualKeyCode: keyCode,
      modifiers: shift ? 8 : 0
    };
    await this.send(
        'Input.dispatchKeyEvent', {type: text ? 'keyDown' : 'rawKeyDown', text, ...common});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  }

  /// Types \a text into the focused element, key by key.
  async type(text) {
    for (const character of text) await this.press(character);
  }

  /// A PNG of the page as it is shown, \a width by \a height CSS pixels, or of its whole length.
  async screenshot({full_page = false} = {}) {
    const params = {format: 'png'};
    if (full_page) params.captureBeyondViewport = true;
    if (full_page) {
      const {cssContentSize} = await this.send('Page.getLayoutMetrics');
      params.clip =
          {x: 0, y: 0, width: cssContentSize.width, height: cssContentSize.height, scale: 1};
    }
    const {data} = await this.send('Page.captureScreenshot', params);
    return Buffer.from(data, 'base64');
  }
}

module.exports = {
  Browser,
  find_chromium
};
