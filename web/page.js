// The page's behaviour: the choices read from the address and the controls, the text composed
// by the WebAssembly module and shown in #text, the address kept in step, and copying.
'use strict';

(() => {
  // The longest text of each unit that the page composes (mojak-text takes up to 1000000000;
  // a page would stall long before that).
  const kLimits = {chars: 100000, sentences: 5000, paragraphs: 1000};
  const kStartCounts = {chars: 200, sentences: 5, paragraphs: 3};
  const kSeedLimit = 4294967295;
  const kStatusShown = 2500;  // milliseconds
  const kUtf8 = new TextDecoder('utf-8');
  const kUtf16 = new TextDecoder('utf-16le');
  let shown = null;  // the choices of the text in #text
  let wasm = null;  // the module, once it is started

  const $ = (id) => document.getElementById(id);
  const text_element = $('text');
  const controls = {
    dict: $('dict'),
    count: $('count'),
    unit: $('unit'),
    seed: $('seed'),
    indent: $('indent'),
    formats: document.querySelectorAll('input[name="format"]'),
  };

  // A whole number of at least \a min in decimal digits only, as mojak-text reads one; null for
  // anything else.
  function whole_number(text, min) {
    if (text === null || !/^[0-9]+$/.test(text)) return null;
    const n = Number(text);
    return n < min ? null : n;
  }
  // A length: one too long for the page is taken as the longest it composes.
  function count_of(text, unit) {
    const n = whole_number(text, 1);
    return n === null ? null : Math.min(n, kLimits[unit]);
  }
  function seed_of(text) {
    const n = whole_number(text, 0);
    return n === null || n > kSeedLimit ? null : n;
  }

  // A page opened without a seed takes the clock's, as mojak-text does; a new text takes the
  // seed that the clock gives at a random moment, so that two in one second differ.
  function clock_seed() {
    return wasm._mojak_clock_seed();
  }
  // The dictionary that mojak-text reads when none is given.
  function default_dictionary() {
    return c_string(wasm, wasm._mojak_default_dictionary_name());
  }
  function fresh_seed() {
    return wasm._mojak_seed_from_time(BigInt(crypto.getRandomValues(new Uint32Array(1))[0]));
  }

  // The choices that the address holds; what it lacks or holds wrongly takes its default, and
  // a missing seed a fresh one.
  function choices_from_address(search) {
    const params = new URLSearchParams(search);
    const names = kDictionaries.map((d) => d.name);
    const fallback = names.includes(default_dictionary()) ? default_dictionary() : names[0];
    const choices = {
      dict: names.includes(params.get('dict')) ? params.get('dict') : fallback,
      unit: 'chars',
      count: kStartCounts.chars,
      seed: seed_of(params.get('seed')),
      format: params.get('format') === 'html' ? 'html' : 'plain',
      indent: params.get('indent') === '1',
    };
    // mojak-text takes one length; of several, the first in the address counts.
    for (const [key, value] of params) {
      if (!(key in kLimits)) continue;
      const count = count_of(value, key);
      if (count !== null) Object.assign(choices, {unit: key, count});
      break;
    }
    if (choices.seed === null) choices.seed = clock_seed();
    // An indent is for plain text only, as in mojak-text.
    if (choices.format !== 'plain') choices.indent = false;
    return choices;
  }

  function address_of(choices) {
    let search = `?dict=${encodeURIComponent(choices.dict)}&${choices.unit}=${choices.count}` +
        `&seed=${choices.seed}`;
    if (choices.format === 'html') search += '&format=html';
    if (choices.indent && choices.format === 'plain') search += '&indent=1';
    return search;
  }

  // The mojak-text command that writes the same text.
  function command_of(choices) {
    const option = {chars: '-c', sentences: '-S', paragraphs: '-p'}[choices.unit];
    // mojak-text finds the shipped dictionary on its own, in the current folder or installed.
    let command =
        'mojak-text' + (choices.dict === default_dictionary() ? '' : ` -i ${choices.dict}`);
    command += ` ${option} ${choices.count} --seed ${choices.seed}`;
    if (choices.format === 'html') command += ' -f html';
    if (choices.indent && choices.format === 'plain') command += ' --indent';
    return command;
  }

  function show_choices(choices) {
    controls.dict.value = choices.dict;
    controls.unit.value = choices.unit;
    controls.count.max = kLimits[choices.unit];
    controls.count.value = choices.count;
    controls.seed.value = choices.seed;
    for (const radio of controls.formats) radio.checked = radio.value === choices.format;
    controls.indent.checked = choices.indent;
    controls.indent.disabled = choices.format !== 'plain';
    for (const input of [controls.count, controls.seed]) input.removeAttribute('aria-invalid');
  }

  // The choices the controls show, or null while a number in them is not one.
  function choices_from_controls() {
    const unit = controls.unit.value;
    const count = count_of(controls.count.value, unit);
    const seed = seed_of(controls.seed.value);
    controls.count.setAttribute('aria-invalid', String(count === null));
    controls.seed.setAttribute('aria-invalid', String(seed === null));
    if (count === null || seed === null) return null;
    const format = Array.from(controls.formats).find((radio) => radio.checked).value;
    controls.indent.disabled = format !== 'plain';
    return {
      dict: controls.dict.value,
      unit,
      count,
      seed,
      format,
      indent: controls.indent.checked && format === 'plain',
    };
  }

  // The codes of an enumeration of the module's C interface, by the names it gives them.
  function codes_of(module, name_of) {
    const codes = {};
    for (let code = 0, name; (name = c_string(module, name_of(code))) !== null; ++code) {
      codes[name] = code;
    }
    return codes;
  }
  function c_string(module, address) {
    if (address === 0) return null;
    const end = module.HEAPU8.indexOf(0, address);
    return kUtf8.decode(module.HEAPU8.subarray(address, end));
  }

  // The composer in the WebAssembly module, over the dictionaries' bytes.
  class Composer {
    constructor(module) {
      this.module = module;
      this.dictionaries = new Map();  // name to the module's handle, parsed when first used
      this.text = module._mojak_text_new();
      // Two words: where a call puts its error, and where it puts the handle it makes.
      this.places = module._malloc(8);
      this.units = codes_of(module, module._mojak_unit_name);
      // Text comes in UTF-16, the code units of a JavaScript string, which decode several
      // times faster than UTF-8 does.
      this.utf16 = codes_of(module, module._mojak_encoding_name)['utf-16le'];
      this.automatic = codes_of(module, module._mojak_dictionary_encoding_name).automatic;
    }

    // The error that the last call left in its place, if it failed, as an exception; the
    // module's is freed.
    failure() {
      const m = this.module;
      const error = m.HEAPU32[this.places >> 2];
      if (error === 0) return null;
      const message = c_string(m, m._mojak_error_text(error));
      m._mojak_error_free(error);
      return new Error(message);
    }

    dictionary(name) {
      if (this.dictionaries.has(name)) return this.dictionaries.get(name);
      const source = kDictionaries.find((d) => d.name === name);
      const bytes = Uint8Array.from(atob(source.bytes), (c) => c.charCodeAt(0));
      const m = this.module;
      // The bytes, then the name that stands for the file in a message, ended by a NUL.
      const extension = c_string(m, m._mojak_dictionary_extension());
      const file = new TextEncoder().encode(`${name}${extension}\0`);
      const buffer = m._malloc(bytes.length + file.length);
      m.HEAPU8.set(bytes, buffer);
      m.HEAPU8.set(file, buffer + bytes.length);
      m._mojak_dictionary_parse(
          buffer, bytes.length, buffer + bytes.length, this.automatic, this.places + 4,
          this.places);
      m._free(buffer);
      const failure = this.failure();
      if (failure) throw failure;
      const dictionary = m.HEAPU32[(this.places >> 2) + 1];
      this.dictionaries.set(name, dictionary);
      return dictionary;
    }

    // The paragraphs of a text, each as its characters.
    paragraphs(choices) {
      const dictionary = this.dictionary(choices.dict);
      const m = this.module;
      m._mojak_compose(
          dictionary, this.units[choices.unit], BigInt(choices.count), choices.seed, this.utf16,
          this.text, this.places);
      const failure = this.failure();
      if (failure) throw failure;
      const data = m._mojak_text_data(this.text);
      const text = kUtf16.decode(m.HEAPU8.subarray(data, data + m._mojak_text_size(this.text)));
      // A phrase is a line of the dictionary and never holds a line feed, so the empty lines
      // between paragraphs are the only ones in the text.
      return text.split('\n\n');
    }
  }

  function html_escaped(text) {
    // The bytes mojak-text -f html escapes, and those alone.
    return text.replace(
        /[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
  }

  // Each paragraph as mojak-text writes it, without its line end.
  function lines_of(paragraphs, choices) {
    if (choices.format === 'html') return paragraphs.map((p) => `<p>${html_escaped(p)}</p>`);
    return choices.indent ? paragraphs.map((p) => '\u3000' + p) : paragraphs;
  }

  // What the copy button puts on the clipboard: the text in #text, as mojak-text writes it
  // (plain paragraphs with an empty line between them, HTML a line each, a line feed at the end).
  function text_to_copy() {
    const lines = Array.from(text_element.children, (p) => p.textContent);
    return lines.join(text_element.classList.contains('markup') ? '\n' : '\n\n') + '\n';
  }

  function show_text(paragraphs, choices) {
    const fragment = document.createDocumentFragment();
    for (const line of lines_of(paragraphs, choices)) {
      const p = document.createElement('p');
      p.textContent = line;
      fragment.append(p);
    }
    text_element.classList.toggle('markup', choices.format === 'html');
    text_element.classList.remove('failed');
    text_element.replaceChildren(fragment);
    // Counted as mojak-text counts: no line ends, indent or markup.
    let characters = 0;
    for (const p of paragraphs) characters += Array.from(p).length;
    // Grouped by hand: the first toLocaleString would load the locale's data for 25 ms.
    const grouped = String(characters).replace(/\B(?=([0-9]{3})+$)/g, ',');
    $('length').textContent = `${grouped}文字`;
    $('command').textContent = command_of(choices);
  }

  function show_failure(message) {
    const p = document.createElement('p');
    p.textContent = `文章を作れませんでした: ${message}`;
    text_element.classList.add('failed');
    text_element.replaceChildren(p);
    $('length').textContent = '';
  }

  function compose(composer, choices) {
    shown = choices;
    text_element.setAttribute('aria-busy', 'true');
    performance.mark('mojak-compose-start');
    try {
      show_text(composer.paragraphs(choices), choices);
      $('copy').disabled = false;
    } catch (error) {
      show_failure(error.message);
      $('copy').disabled = true;
    }
    // The time from the choices to the text in the document, for bench/web-compose.
    performance.measure('mojak-compose', 'mojak-compose-start');
    text_element.setAttribute('aria-busy', 'false');
  }

  function set_address(choices, how) {
    const search = address_of(choices);
    if (search === location.search) return;
    try {
      history[how](null, '', search);
    } catch (error) {
      // Some browsers keep the address of a page opened from disk as it is; the page works on.
    }
  }

  async function copy_text() {
    const text = text_to_copy();
    if (navigator.clipboard && window.isSecureContext) {
      try {
        await navigator.clipboard.writeText(text);
        return true;
      } catch (error) {
        // Refused (no permission, or the page is not focused): the older way may still work.
      }
    }
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.top = '-100vh';
    document.body.append(area);
    area.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (error) {
      copied = false;
    }
    area.remove();
    $('copy').focus();
    return copied;
  }

  function start(module) {
    wasm = module;
    const composer = new Composer(module);
    for (const d of kDictionaries) controls.dict.append(new Option(d.name, d.name));

    const from_address = () => {
      const choices = choices_from_address(location.search);
      show_choices(choices);
      set_address(choices, 'replaceState');
      compose(composer, choices);
    };
    const from_controls = (how) => {
      const choices = choices_from_controls();
      if (choices === null) return;
      set_address(choices, how);
      compose(composer, choices);
    };

    $('controls').addEventListener('submit', (event) => event.preventDefault());
    for (const input of [controls.count, controls.seed])
      input.addEventListener('input', () => from_controls('replaceState'));
    for (const control of [controls.dict, controls.indent, ...controls.formats])
      control.addEventListener('change', () => from_controls('replaceState'));
    controls.unit.addEventListener('change', () => {
      controls.count.max = kLimits[controls.unit.value];
      controls.count.value = kStartCounts[controls.unit.value];
      from_controls('replaceState');
    });
    // A field that is left shows what the text is composed from: a number left wrong goes
    // back, one too long shows the longest.
    for (const input of [controls.count, controls.seed]) {
      input.addEventListener('change', () => shown && show_choices(shown));
    }
    // A new text is a new entry in the history, so that Back brings the last one again.
    $('new-text').addEventListener('click', () => {
      controls.seed.value = fresh_seed();
      from_controls('pushState');
    });
    window.addEventListener('popstate', from_address);

    let status_timer = 0;
    $('copy').addEventListener('click', async () => {
      const copied = await copy_text();
      const status = $('status');
      status.textContent = copied ? 'コピーしました' : 'コピーできませんでした';
      clearTimeout(status_timer);
      status_timer = setTimeout(() => (status.textContent = ''), kStatusShown);
    });

    from_address();
  }

  create_mojak_module().then(start, (error) => show_failure(String(error)));
})();
