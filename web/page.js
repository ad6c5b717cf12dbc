// The page's behaviour: the choices read from the address and the controls, the text composed
// by the WebAssembly module and shown in #text, the address kept in step, and copying.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // The longest text of each unit that the page composes (mojak-text takes up to 1000000000;
  // a page would stall long before that).
  const kLimits = {chars: 100000, sentences: 5000, paragraphs: 1000};
  const kStartCounts = {chars: 200, sentences: 5, paragraphs: 3};
  const kUnitNames = {chars: '文字', sentences: '文', paragraphs: '段落'};
  const kSeedLimit = 4294967295;
  const kStatusShown = 2500;  // milliseconds
  const kUtf8 = new TextDecoder('utf-8');
  const kUtf16 = new TextDecoder('utf-16le');
  let shown = null;  // the choices of the text in #text
  // What a field says under it when the page has nothing to tell of what was typed there.
  const kFieldNotes = {count: $('count-note').textContent, seed: $('seed-note').textContent};
  let wasm = null;  // the module, once it is started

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
  // A number with its thousands grouped, by hand: the first toLocaleString would load the
  // locale's data for 25 ms.
  function grouped(n) {
    return String(n).replace(/\B(?=([0-9]{3})+$)/g, ',');
  }
  function length_name(count, unit) {
    return `${grouped(count)}${kUnitNames[unit]}`;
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

  // The choices that the address holds, and a notice for each value in it that the page could
  // not take as it stood, saying what it took instead. A missing value takes its default (a
  // missing seed the clock's); one out of range, the nearest the page takes; one that is none,
  // the default.
  function choices_from_address(search) {
    const params = new URLSearchParams(search);
    const notices = [];
    const refuse = (key, value, why, used) => {
      // A value is shown as typed, but not at any length.
      const text = value.length > 24 ? `${value.slice(0, 24)}…` : value;
      notices.push(`アドレスの ${key}=${text} は使えません（${why}）。${used}にしました。`);
    };
    const names = kDictionaries.map((d) => d.name);
    const fallback = names.includes(default_dictionary()) ? default_dictionary() : names[0];
    const choices = {
      dict: fallback,
      unit: 'chars',
      count: kStartCounts.chars,
      seed: null,
      format: 'plain',
      indent: false,
    };
    if (params.has('dict')) {
      if (names.includes(params.get('dict'))) {
        choices.dict = params.get('dict');
      } else {
        refuse('dict', params.get('dict'), 'この名の辞書はありません', `辞書 ${fallback} `);
      }
    }
    // mojak-text takes one length; of several, the first in the address counts.
    let length_key = null;
    for (const [key, value] of params) {
      if (!(key in kLimits)) continue;
      if (length_key !== null) {
        refuse(key, value, '長さは一つだけです', `先の ${length_key} `);
        continue;
      }
      length_key = key;
      const n = whole_number(value, 0);
      const count = n === null ? kStartCounts[key] : Math.min(Math.max(n, 1), kLimits[key]);
      Object.assign(choices, {unit: key, count});
      if (n !== count) {
        refuse(key, value, `1〜${length_name(kLimits[key], key)}`, length_name(count, key));
      }
    }
    if (params.has('seed')) {
      choices.seed = seed_of(params.get('seed'));
      if (choices.seed === null) {
        choices.seed = clock_seed();
        refuse('seed', params.get('seed'), `0〜${kSeedLimit}`, `時計のシード ${choices.seed} `);
      }
    } else {
      choices.seed = clock_seed();
    }
    if (params.get('format') === 'html') {
      choices.format = 'html';
    } else if (params.has('format') && params.get('format') !== 'plain') {
      refuse('format', params.get('format'), 'plain か html', 'テキスト');
    }
    if (params.get('indent') === '1') {
      // An indent is for plain text only, as in mojak-text.
      if (choices.format === 'plain') {
        choices.indent = true;
      } else {
        refuse('indent', '1', '字下げはテキストの形式だけ', '字下げなし');
      }
    } else if (params.has('indent') && params.get('indent') !== '0') {
      refuse('indent', params.get('indent'), '1 か 0', '字下げなし');
    }
    return {choices, notices};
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

  // A short note under a field, of what the page made of what was typed there; null gives back
  // the field's own.
  function note(field, message) {
    const element = $(`${field}-note`);
    element.textContent = message ?? kFieldNotes[field];
    element.classList.toggle('warning', message !== null);
  }
  function show_notices(notices) {
    $('notice').replaceChildren(...notices.map((notice) => {
      const p = document.createElement('p');
      p.textContent = notice;
      return p;
    }));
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
    $('length').textContent = `${grouped(characters)}文字`;
    $('command').textContent = command_of(choices);
  }

  // The line that stands for the folded controls on a phone.
  function summary_of(choices) {
    let summary =
        `${choices.dict}・${length_name(choices.count, choices.unit)}・シード ${choices.seed}`;
    if (choices.format === 'html') summary += '・HTML';
    if (choices.indent) summary += '・字下げ';
    return summary;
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
    $('summary').textContent = summary_of(choices);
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
      const {choices, notices} = choices_from_address(location.search);
      show_choices(choices);
      show_notices(notices);
      for (const field of ['count', 'seed']) note(field, null);
      set_address(choices, 'replaceState');
      compose(composer, choices);
    };
    const from_controls = (how) => {
      const choices = choices_from_controls();
      if (choices === null) return;
      // What the address held is the controls' now.
      show_notices([]);
      set_address(choices, how);
      compose(composer, choices);
    };
    // The length in the field, brought within the unit's: one too long is the longest, shown
    // in the field with a note; none at all, the unit's first.
    const fit_count = () => {
      const unit = controls.unit.value;
      const n = whole_number(controls.count.value, 1);
      if (n !== null && n > kLimits[unit]) {
        controls.count.value = kLimits[unit];
        note('count', `${length_name(kLimits[unit], unit)}まで`);
      } else {
        note('count', null);
      }
    };

    $('controls').addEventListener('submit', (event) => event.preventDefault());
    controls.count.addEventListener('input', () => {
      fit_count();
      from_controls('replaceState');
    });
    controls.seed.addEventListener('input', () => {
      note('seed', null);
      from_controls('replaceState');
    });
    for (const control of [controls.dict, controls.indent, ...controls.formats])
      control.addEventListener('change', () => from_controls('replaceState'));
    // A new unit keeps the number where it fits.
    controls.unit.addEventListener('change', () => {
      controls.count.max = kLimits[controls.unit.value];
      if (whole_number(controls.count.value, 1) === null) {
        controls.count.value = kStartCounts[controls.unit.value];
      }
      fit_count();
      from_controls('replaceState');
    });
    // A field that is left shows what the text is composed from: a number left wrong goes
    // back, with a note of what the field takes.
    controls.count.addEventListener('change', () => {
      if (shown === null) return;
      if (count_of(controls.count.value, controls.unit.value) === null) {
        note('count', `1〜${length_name(kLimits[controls.unit.value], controls.unit.value)}`);
      }
      show_choices(shown);
    });
    controls.seed.addEventListener('change', () => {
      if (shown === null) return;
      if (seed_of(controls.seed.value) === null) note('seed', `シードは 0〜${kSeedLimit}`);
      show_choices(shown);
    });
    // On a phone the controls fold into one line above the text, until they are opened.
    $('show-controls').addEventListener('click', () => {
      const open = $('show-controls').getAttribute('aria-expanded') !== 'true';
      $('show-controls').setAttribute('aria-expanded', String(open));
      $('controls').classList.toggle('open', open);
    });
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
