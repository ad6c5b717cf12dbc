// The page's behaviour: the choices read from the address and the controls, the text composed
// by the WebAssembly module and shown in #text, the address kept in step, and copying.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // The longest text of each unit that the page composes (mojak-text takes up to 1000000000;
  // a page would stall long before that).
  // A length in sheets is that of the text that fills them (mojak-text --sheets).
  const kLimits = {chars: 100000, sentences: 5000, paragraphs: 1000, sheets: 50};
  const kStartCounts = {chars: 200, sentences: 5, paragraphs: 3, sheets: 1};
  const kUnitNames = {chars: '文字', sentences: '文', paragraphs: '段落', sheets: '枚'};
  // The sizes of manuscript sheet the page draws, columns x rows, the first the default.
  const kSheetSizes = ['20x20', '20x10'];
  const kViewNames = {horizontal: '横書き', vertical: '縦書き', genko: '原稿用紙'};
  const kSeedLimit = 4294967295;
  const kStatusShown = 2500;  // milliseconds
  const kUtf8 = new TextDecoder('utf-8');
  const kUtf16 = new TextDecoder('utf-16le');
  let shown = null;  // the choices of the text in #text
  let text_copied = '';  // what the copy button copies of it
  let shown_characters = 0;  // the characters of that text
  // What a field says under it when the page has nothing to tell of what was typed there.
  const kFieldNotes = {count: $('count-note').textContent, seed: $('seed-note').textContent};
  let wasm = null;  // the module, once it is started
  // The dictionaries opened from the user's own files, by the name the list shows: the file's
  // name. Their bytes are read in the page and go nowhere else.
  const opened = new Map();  // name to {file}
  // The largest file the page opens: a dictionary holds at most 2,499 phrases of 199 bytes,
  // and a file far past that is no dictionary.
  const kFileLimit = 16 * 1024 * 1024;
  // What #notice says: what the page made of the address, then what the chosen dictionary's
  // file says of itself (its warnings), or why a file could not be opened.
  let address_notices = [];
  let dictionary_notices = [];

  const text_element = $('text');
  const controls = {
    dict: $('dict'),
    count: $('count'),
    unit: $('unit'),
    seed: $('seed'),
    indent: $('indent'),
    formats: document.querySelectorAll('input[name="format"]'),
    views: document.querySelectorAll('input[name="view"]'),
    ruby: $('ruby'),
  };
  // The words that get ruby, as mojak-text --ruby-for names them: the list's choices.
  const kRubyLevels = Array.from(controls.ruby.options, (o) => o.value).filter((v) => v !== '');
  kFieldNotes.ruby = $('ruby-note').textContent;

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
  function dictionary_names() {
    return [...kDictionaries.map((d) => d.name), ...opened.keys()];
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
    const names = dictionary_names();
    const fallback = names.includes(default_dictionary()) ? default_dictionary() : names[0];
    const choices = {
      dict: fallback,
      unit: 'chars',
      count: kStartCounts.chars,
      seed: null,
      format: 'plain',
      indent: false,
      view: 'horizontal',
      size: kSheetSizes[0],
      ruby: '',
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
    // The views: a length in sheets is laid out on sheets, of 20 x 20 unless the address names
    // another size; a sheet is written vertically already.
    if (params.has('genko')) {
      choices.view = 'genko';
      if (kSheetSizes.includes(params.get('genko'))) {
        choices.size = params.get('genko');
      } else {
        refuse('genko', params.get('genko'), kSheetSizes.join(' か '), `原稿用紙 ${choices.size} `);
      }
    } else if (choices.unit === 'sheets') {
      choices.view = 'genko';
    }
    if (params.get('vertical') === '1') {
      if (choices.view === 'genko') {
        refuse('vertical', '1', '原稿用紙は縦書きです', '原稿用紙');
      } else {
        choices.view = 'vertical';
      }
    } else if (params.has('vertical') && params.get('vertical') !== '0') {
      refuse('vertical', params.get('vertical'), '1 か 0', '横書き');
    }
    const horizontal = choices.view === 'horizontal';
    if (params.get('format') === 'html' && !horizontal) {
      refuse('format', 'html', 'HTML は横書きだけ', 'テキスト');
    } else if (params.get('format') === 'html') {
      choices.format = 'html';
    } else if (params.has('format') && params.get('format') !== 'plain') {
      refuse('format', params.get('format'), 'plain か html', 'テキスト');
    }
    if (params.get('indent') === '1') {
      // An indent is for plain text only, as in mojak-text.
      if (!horizontal) {
        // Vertical writing and a sheet begin each paragraph with its own indent.
        refuse('indent', '1', '字下げは横書きだけ', `${kViewNames[choices.view]}の字下げ`);
      } else if (choices.format === 'plain') {
        choices.indent = true;
      } else {
        refuse('indent', '1', '字下げはテキストの形式だけ', '字下げなし');
      }
    } else if (params.has('indent') && params.get('indent') !== '0') {
      refuse('indent', params.get('indent'), '1 か 0', '字下げなし');
    }
    // Ruby, where the dictionary has readings and the view shows them.
    if (params.has('ruby')) {
      const level = params.get('ruby');
      const unavailable = ruby_unavailable(choices);
      if (!kRubyLevels.includes(level)) {
        refuse('ruby', level, kRubyLevels.join('・'), '振り仮名なし');
      } else if (unavailable !== null) {
        refuse('ruby', level, unavailable.short, '振り仮名なし');
      } else {
        choices.ruby = level;
      }
    }
    return {choices, notices};
  }

  // Why the text of \a choices cannot have ruby ({short, note}), or null when it can: ruby
  // needs the readings of the dictionary's phrases, which MeCab works out when the page is
  // built; a sheet is drawn without it.
  function ruby_unavailable(choices) {
    if (opened.has(choices.dict)) {
      return {
        short: '開いたファイルの辞書です',
        note: '開いたファイルの辞書には読みがありません（読みはページを作るときに MeCab で付けます）',
      };
    }
    if (!kDictionaries.find((d) => d.name === choices.dict)?.readings) {
      return {
        short: 'この辞書には読みがありません',
        note: 'この辞書には読みがありません（ページを作るときに MeCab で付けます）',
      };
    }
    return null;
  }

  function address_of(choices) {
    let search = `?dict=${encodeURIComponent(choices.dict)}&${choices.unit}=${choices.count}` +
        `&seed=${choices.seed}`;
    if (choices.format === 'html') search += '&format=html';
    if (choices.indent && choices.format === 'plain') search += '&indent=1';
    if (choices.view === 'vertical') search += '&vertical=1';
    if (choices.view === 'genko') search += `&genko=${choices.size}`;
    if (choices.ruby) search += `&ruby=${choices.ruby}`;
    return search;
  }

  // The mojak-text command that writes the same text.
  function command_of(choices) {
    const option =
        {chars: '-c', sentences: '-S', paragraphs: '-p', sheets: '--sheets'}[choices.unit];
    // mojak-text finds the shipped dictionary on its own, in the current folder or installed;
    // an opened one is the file of its name in the current folder, named with a slash so that
    // no installed dictionary is taken for it. (mojak-text adds .mj1 to a name without a dot.)
    let command = 'mojak-text';
    if (opened.has(choices.dict)) {
      const file = opened.get(choices.dict).file;
      command += ` -i ${shell_word(`./${file}${file.includes('.') ? '' : '.mj1'}`)}`;
    } else if (choices.dict !== default_dictionary()) {
      command += ` -i ${choices.dict}`;
    }
    command += ` ${option} ${choices.count} --seed ${choices.seed}`;
    if (choices.format === 'html') command += ' -f html';
    if (choices.indent && choices.format === 'plain') command += ' --indent';
    if (choices.view === 'vertical') command += ' -f html --vertical';
    if (choices.view === 'genko') {
      command += choices.size === kSheetSizes[0] ? ' --genko' : ` --genko=${choices.size}`;
    }
    // (A sheet copies its lines of base text: ruby is only drawn there.)
    if (choices.ruby && choices.view !== 'genko') {
      // HTML takes ruby as HTML, plain text in the notation of Japanese e-text archives.
      command += choices.format === 'html' || choices.view === 'vertical' ? ' --ruby=html' :
                                                                           ' --ruby=aozora';
      if (choices.ruby !== 'all') command += ` --ruby-for=${choices.ruby}`;
    }
    return command;
  }

  // A file name as a word of the shell: quoted unless it holds only what needs no quoting.
  function shell_word(text) {
    return /^[A-Za-z0-9._+\/-]+$/.test(text) ? text : `'${text.replace(/'/g, `'\\''`)}'`;
  }

  function show_choices(choices) {
    controls.dict.value = choices.dict;
    controls.unit.value = choices.unit;
    controls.count.max = kLimits[choices.unit];
    controls.count.value = choices.count;
    controls.seed.value = choices.seed;
    for (const radio of controls.formats) radio.checked = radio.value === choices.format;
    controls.indent.checked = choices.indent;
    const view = choices.view === 'genko' ? choices.size : choices.view;
    for (const radio of controls.views) radio.checked = radio.value === view;
    enable_format(choices.view === 'horizontal', choices.format);
    controls.ruby.value = choices.ruby;
    enable_ruby(choices);
    for (const input of [controls.count, controls.seed]) input.removeAttribute('aria-invalid');
  }

  // The ruby list is open where the text can have ruby, and says why not where it cannot;
  // else what the copy button copies of the readings.
  function enable_ruby(choices) {
    const unavailable = ruby_unavailable(choices);
    controls.ruby.disabled = unavailable !== null;
    if (unavailable !== null) {
      note('ruby', unavailable.note);
      return;
    }
    note('ruby', null);
    if (choices.view === 'genko') {
      $('ruby-note').textContent = '読みは行の右に。コピーは文字だけ';
    } else if (choices.format === 'html') {
      $('ruby-note').textContent = 'HTML の <ruby> の形でコピー';
    }
  }

  // A short note under a field, of what the page made of what was typed there; null gives back
  // the field's own.
  function note(field, message) {
    const element = $(`${field}-note`);
    element.textContent = message ?? kFieldNotes[field];
    element.classList.toggle('warning', message !== null);
  }
  function show_notices(notices) {
    address_notices = notices;
    render_notices();
  }
  function render_notices() {
    $('notice').replaceChildren(...[...address_notices, ...dictionary_notices].map((notice) => {
      const p = document.createElement('p');
      p.textContent = notice;
      return p;
    }));
  }

  // The format and the indent are the horizontal view's.
  function enable_format(horizontal, format) {
    for (const radio of controls.formats) radio.disabled = !horizontal;
    controls.indent.disabled = !horizontal || format !== 'plain';
  }
  function view_of_controls() {
    const value = Array.from(controls.views).find((radio) => radio.checked).value;
    return kSheetSizes.includes(value) ? {view: 'genko', size: value} :
                                         {view: value, size: kSheetSizes[0]};
  }

  // The choices the controls show, or null while a number in them is not one.
  function choices_from_controls() {
    const unit = controls.unit.value;
    const count = count_of(controls.count.value, unit);
    const seed = seed_of(controls.seed.value);
    controls.count.setAttribute('aria-invalid', String(count === null));
    controls.seed.setAttribute('aria-invalid', String(seed === null));
    if (count === null || seed === null) return null;
    const {view, size} = view_of_controls();
    const horizontal = view === 'horizontal';
    const format =
        horizontal ? Array.from(controls.formats).find((radio) => radio.checked).value : 'plain';
    enable_format(horizontal, format);
    const choices = {
      dict: controls.dict.value,
      unit,
      count,
      seed,
      format,
      indent: horizontal && controls.indent.checked && format === 'plain',
      view,
      size,
      ruby: '',
    };
    // A choice of ruby the text cannot take stays in the list for the next text that can.
    enable_ruby(choices);
    if (ruby_unavailable(choices) === null) choices.ruby = controls.ruby.value;
    return choices;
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
      // Where a call puts its error (a word), the handle it makes (a word), a size (a word),
      // and, from byte 16 on, a mojak_sheet_count (five 64-bit words).
      this.places = module._malloc(64);
      this.units = codes_of(module, module._mojak_unit_name);
      // Text comes in UTF-16, the code units of a JavaScript string, which decode several
      // times faster than UTF-8 does.
      const encodings = codes_of(module, module._mojak_encoding_name);
      this.utf16 = encodings['utf-16le'];
      this.utf8 = encodings['utf-8'];
      this.automatic = codes_of(module, module._mojak_dictionary_encoding_name).automatic;
      this.ruby_forms = codes_of(module, module._mojak_ruby_form_name);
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
      const extension = c_string(this.module, this.module._mojak_dictionary_extension());
      let dictionary = this.parse(bytes, `${name}${extension}`);
      if (source.readings) {
        try {
          dictionary = this.with_readings(dictionary, atob(source.readings), `${name}.readings`);
        } catch (error) {
          this.module._mojak_dictionary_free(dictionary);
          throw error;
        }
      }
      this.dictionaries.set(name, dictionary);
      return dictionary;
    }

    // \a dictionary (which is freed) with the readings of the table in \a table (its UTF-8
    // bytes, one a character), for ruby.
    with_readings(dictionary, table, table_name) {
      const m = this.module;
      const name = new TextEncoder().encode(`${table_name}\0`);
      const buffer = m._malloc(table.length + name.length);
      for (let i = 0; i < table.length; ++i) m.HEAPU8[buffer + i] = table.charCodeAt(i);
      m.HEAPU8.set(name, buffer + table.length);
      m._mojak_readings_parse(buffer, table.length, buffer + table.length, this.places + 4,
                              this.places);
      m._free(buffer);
      let failure = this.failure();
      if (failure) throw failure;
      const readings = m.HEAPU32[(this.places >> 2) + 1];
      m._mojak_dictionary_with_readings(dictionary, readings, this.places + 4, this.places);
      m._mojak_readings_free(readings);
      failure = this.failure();
      if (failure) throw failure;
      m._mojak_dictionary_free(dictionary);
      return m.HEAPU32[(this.places >> 2) + 1];
    }

    // A dictionary from the bytes of a file the user opened, listed under the file's name (or,
    // where a dictionary of the page has that name, the name marked as the file's). A file of
    // a name opened before takes the place of the earlier one. Returns the name.
    open(file, bytes) {
      const name = kDictionaries.some((d) => d.name === file) ? `${file}（ファイル）` : file;
      const dictionary = this.parse(bytes, file);
      if (this.dictionaries.has(name)) this.module._mojak_dictionary_free(this.dictionaries.get(name));
      this.dictionaries.set(name, dictionary);
      opened.set(name, {file});
      return name;
    }

    // What the file of a dictionary says of itself: its setting lines that could not be
    // applied, and what concerns it whole.
    warnings(name) {
      const m = this.module;
      const dictionary = this.dictionary(name);
      const file = opened.get(name)?.file ??
          `${name}${c_string(m, m._mojak_dictionary_extension())}`;
      const warnings = [];
      const n = m._mojak_dictionary_warning_count(dictionary);
      for (let i = 0; i < n; ++i) {
        const line = m._mojak_dictionary_warning(dictionary, i, this.places + 4, this.places + 8);
        const data = m.HEAPU32[(this.places >> 2) + 1];
        const text = kUtf8.decode(m.HEAPU8.subarray(data, data + m.HEAPU32[(this.places >> 2) + 2]));
        warnings.push(line === 0 ? `${file}: ${text}` : `${file}:${line}: この設定は使えません: ${text}`);
      }
      return warnings;
    }

    // The dictionary in \a bytes; \a file_name stands for the file in its messages.
    parse(bytes, file_name) {
      const m = this.module;
      // The bytes, then the name that stands for the file in a message, ended by a NUL.
      const file = new TextEncoder().encode(`${file_name}\0`);
      const buffer = m._malloc(bytes.length + file.length);
      m.HEAPU8.set(bytes, buffer);
      m.HEAPU8.set(file, buffer + bytes.length);
      m._mojak_dictionary_parse(
          buffer, bytes.length, buffer + bytes.length, this.automatic, this.places + 4,
          this.places);
      m._free(buffer);
      const failure = this.failure();
      if (failure) throw failure;
      return m.HEAPU32[(this.places >> 2) + 1];
    }

    // The paragraphs of a text, each as its characters; with ruby (choices.ruby, a level), in
    // \a form ('html', 'aozora').
    paragraphs(choices, form = 'none') {
      const dictionary = this.dictionary(choices.dict);
      const m = this.module;
      if (choices.ruby && form !== 'none') {
        const level = new TextEncoder().encode(`${choices.ruby}\0`);
        const buffer = m._malloc(level.length);
        m.HEAPU8.set(level, buffer);
        m._mojak_compose_ruby(
            dictionary, this.units[choices.unit], BigInt(choices.count), choices.seed, this.utf16,
            this.ruby_forms[form], buffer, this.text, this.places);
        m._free(buffer);
      } else if (choices.unit === 'sheets') {
        const [columns, rows] = choices.size.split('x').map(Number);
        m._mojak_compose_lines(
            dictionary, BigInt(choices.count * rows), choices.seed, columns, this.utf16, this.text,
            this.places);
      } else {
        m._mojak_compose(
            dictionary, this.units[choices.unit], BigInt(choices.count), choices.seed, this.utf16,
            this.text, this.places);
      }
      const failure = this.failure();
      if (failure) throw failure;
      const data = m._mojak_text_data(this.text);
      const text = kUtf16.decode(m.HEAPU8.subarray(data, data + m._mojak_text_size(this.text)));
      // A phrase is a line of the dictionary and never holds a line feed, so the empty lines
      // between paragraphs are the only ones in the text.
      return text.split('\n\n');
    }

    // The paragraphs on manuscript sheets of \a size ("20x20"): how many sheets they take, and,
    // when \a with_lines, each manuscript line as its text and its squares ({body, marks,
    // half_width}), as the library lays them out.
    // Paragraphs with ruby in \a form ('html', 'aozora') count their base alone, and each square
    // where a group's base begins holds its reading and the squares the base covers.
    sheets(paragraphs, size, with_lines, form = 'none') {
      const [columns, rows] = size.split('x').map(Number);
      const ruby = form === 'none' ? null : this.ruby_forms[form];
      const m = this.module;
      const bytes = new TextEncoder().encode(paragraphs.join('\n'));
      const buffer = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, buffer);
      const error = this.places, handle = this.places + 4, size_place = this.places + 8;
      const count_place = this.places + 16;
      if (ruby === null) {
        m._mojak_count_sheets(buffer, bytes.length, columns, rows, this.utf8, count_place, error);
      } else {
        m._mojak_count_sheets_ruby(
            buffer, bytes.length, columns, rows, this.utf8, ruby, count_place, error);
      }
      let failure = this.failure();
      const sheets = failure ? 0 : Number(new BigUint64Array(m.HEAPU8.buffer, count_place, 4)[2]);
      const lines = [];
      if (!failure && with_lines) {
        if (ruby === null) {
          m._mojak_manuscript_new(buffer, bytes.length, columns, rows, this.utf8, handle, error);
        } else {
          m._mojak_manuscript_new_ruby(
              buffer, bytes.length, columns, rows, this.utf8, ruby, handle, error);
        }
        failure = this.failure();
        if (!failure) {
          const manuscript = m.HEAPU32[handle >> 2];
          const n = m._mojak_manuscript_line_count(manuscript);
          for (let i = 0; i < n; ++i) {
            const text = c_string(m, m._mojak_manuscript_line(manuscript, i, size_place));
            const squares = [];
            const count = m._mojak_manuscript_square_count(manuscript, i);
            for (let s = 0; s < count; ++s) {
              squares.push({
                body: c_string(m, m._mojak_manuscript_square_body(manuscript, i, s, size_place)),
                marks: c_string(m, m._mojak_manuscript_square_marks(manuscript, i, s, size_place)),
                half_width: m._mojak_manuscript_square_half_width(manuscript, i, s) === 1,
                ruby: ruby === null ?
                    '' :
                    c_string(m, m._mojak_manuscript_square_ruby(manuscript, i, s, size_place)),
                ruby_squares:
                    ruby === null ? 0 : m._mojak_manuscript_square_ruby_squares(manuscript, i, s),
              });
            }
            lines.push({text, squares});
          }
          m._mojak_manuscript_free(manuscript);
        }
      }
      m._free(buffer);
      if (failure) throw failure;
      return {columns, rows, sheets, lines};
    }
  }

  function html_escaped(text) {
    // The bytes mojak-text -f html escapes, and those alone.
    return text.replace(
        /[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
  }

  // Each paragraph as mojak-text writes it, without its line end; \a marked: paragraphs with
  // ruby, in HTML already for the HTML format.
  function lines_of(paragraphs, choices, marked = false) {
    if (choices.format === 'html') {
      return paragraphs.map((p) => `<p>${marked ? p : html_escaped(p)}</p>`);
    }
    return choices.indent ? paragraphs.map((p) => '\u3000' + p) : paragraphs;
  }

  // What the copy button puts on the clipboard: the text in #text, as mojak-text writes it
  // (plain paragraphs with an empty line between them, HTML a line each, a line feed at the end).
  // On sheets, the text as mojak-text --genko writes it: a line of text a manuscript line, a
  // form feed before the first line of each sheet but the first.
  function text_to_copy() {
    return text_copied;
  }

  function element(tag, class_name, text) {
    const e = document.createElement(tag);
    if (class_name) e.className = class_name;
    if (text) e.textContent = text;
    return e;
  }

  // A paragraph in vertical writing: each number of two digits set upright across the line, as
  // mojak-text -f html --vertical sets it.
  function vertical_paragraph(paragraph) {
    const p = element('p');
    let at = 0;
    for (const match of paragraph.matchAll(/[0-9]+/g)) {
      if (match[0].length !== 2) continue;
      p.append(paragraph.slice(at, match.index), element('span', 'tcy', match[0]));
      at = match.index + 2;
    }
    p.append(paragraph.slice(at));
    return p;
  }

  // A paragraph of HTML with ruby, as an element.
  function ruby_paragraph(html) {
    const p = element('p');
    p.innerHTML = html;
    return p;
  }
  // In vertical writing, each number of two digits of a paragraph with ruby set upright, in
  // its text outside the readings.
  function vertical_ruby_paragraph(html) {
    const p = ruby_paragraph(html);
    const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
    const nodes = [];
    for (let node; (node = walker.nextNode());) {
      if (!node.parentElement.closest('rt, rp')) nodes.push(node);
    }
    for (const node of nodes) {
      const parts = [];
      let at = 0;
      for (const match of node.data.matchAll(/[0-9]+/g)) {
        if (match[0].length !== 2) continue;
        parts.push(node.data.slice(at, match.index), element('span', 'tcy', match[0]));
        at = match.index + 2;
      }
      if (parts.length > 0) node.replaceWith(...parts, node.data.slice(at));
    }
    return p;
  }

  // The sheets of a layout, each square an element holding its character and, in a span, the
  // marks set in it; the lines stand right to left, the fold in the middle of the sheet.
  function sheet_elements(layout) {
    const {columns, rows, lines} = layout;
    const sheets = [];
    const half = Math.ceil(rows / 2);  // the lines right of the fold
    for (let first = 0; first === 0 || first < lines.length; first += rows) {
      const sheet = element('div', 'sheet');
      sheet.style.setProperty('--columns', columns);
      sheet.style.setProperty('--rows', rows);
      sheet.setAttribute('aria-label', `${first / rows + 1}枚目`);
      const grid = element('div', 'grid');
      for (let row = 0; row < rows; ++row) {
        if (row === half) grid.append(element('div', 'fold'));
        const line = element('div', 'line');
        const squares = lines[first + row]?.squares ?? [];
        for (let s = 0; s < columns; ++s) {
          const square = element('span', 'square');
          const {body = '', marks = '', half_width = false, ruby = '', ruby_squares = 0} =
              squares[s] ?? {};
          if (body) square.append(half_width ? element('span', 'across', body) : body);
          if (ruby) {
            // A reading stands in the strip right of the line, beside the squares of its base.
            const reading = element('span', 'ruby', ruby);
            reading.style.setProperty('--ruby-squares', ruby_squares);
            square.append(reading);
          }
          if (marks) {
            // A mark alone in its square is set as vertical writing sets it; 。」 share the
            // square at half size; a mark hung after a character goes small into the lower
            // right of that character's square.
            const how = body ? ' hung' : Array.from(marks).length > 1 ? ' pair' : '';
            square.append(element('span', `marks${how}`, marks));
          }
          line.append(square);
        }
        grid.append(line);
      }
      sheet.append(grid);
      sheets.push(sheet);
    }
    return sheets;
  }

  // \a paragraphs: the text as its characters; \a ruby, when it has ruby, {html, copy}: its
  // paragraphs in HTML with ruby, and as they are copied.
  function show_text(paragraphs, choices, layout, ruby) {
    const fragment = document.createDocumentFragment();
    if (choices.view === 'genko') {
      fragment.append(...sheet_elements(layout));
      // The lines of the squares' characters, the readings drawn beside them left out.
      text_copied = layout.lines
                      .map((line, i) => (i > 0 && i % layout.rows === 0 ? '\f' : '') +
                               line.text + '\n')
                      .join('');
    } else if (ruby && choices.view === 'vertical') {
      fragment.append(...ruby.html.map(vertical_ruby_paragraph));
      text_copied = ruby.copy.join('\n\n') + '\n';
    } else if (ruby) {
      const lines = lines_of(ruby.copy, choices, true);
      if (choices.format === 'html') {
        for (const line of lines) fragment.append(element('p', '', line));
      } else {
        const indent = choices.indent ? '\u3000' : '';
        fragment.append(...ruby.html.map((p) => ruby_paragraph(indent + p)));
      }
      text_copied = lines.join(choices.format === 'html' ? '\n' : '\n\n') + '\n';
    } else if (choices.view === 'vertical') {
      fragment.append(...paragraphs.map(vertical_paragraph));
      text_copied = paragraphs.join('\n\n') + '\n';
    } else {
      const lines = lines_of(paragraphs, choices);
      for (const line of lines) fragment.append(element('p', '', line));
      text_copied = lines.join(choices.format === 'html' ? '\n' : '\n\n') + '\n';
    }
    text_element.classList.toggle('markup', choices.format === 'html');
    text_element.classList.toggle('vertical', choices.view === 'vertical');
    text_element.classList.toggle('genko', choices.view === 'genko');
    text_element.classList.remove('failed');
    text_element.replaceChildren(fragment);
    // Counted as mojak-text counts: no line ends, indent or markup.
    let characters = 0;
    for (const p of paragraphs) characters += Array.from(p).length;
    $('length').textContent = `${grouped(characters)}文字`;
    shown_characters = characters;
    // Beside it, the sheets it takes: on the sheets shown, else on sheets of 400 squares.
    $('sheets').textContent = `${grouped(layout.sheets)}枚`;
    $('sheets').title = `${layout.columns * layout.rows}字詰めの原稿用紙で`;
    $('command').textContent = command_of(choices);
  }

  // The line that stands for the folded controls on a phone.
  function summary_of(choices) {
    let summary =
        `${choices.dict}・${length_name(choices.count, choices.unit)}・シード ${choices.seed}`;
    if (choices.format === 'html') summary += '・HTML';
    if (choices.indent) summary += '・字下げ';
    if (choices.view === 'vertical') summary += '・縦書き';
    if (choices.view === 'genko') summary += `・原稿用紙 ${choices.size}`;
    if (choices.ruby) summary += '・振り仮名';
    return summary;
  }

  function show_failure(message) {
    const p = document.createElement('p');
    p.textContent = `文章を作れませんでした: ${message}`;
    text_element.classList.add('failed');
    text_element.replaceChildren(p);
    $('length').textContent = '';
    $('sheets').textContent = '';
  }

  function compose(composer, choices) {
    shown = choices;
    $('summary').textContent = summary_of(choices);
    text_element.setAttribute('aria-busy', 'true');
    performance.mark('mojak-compose-start');
    dictionary_notices = [];
    try {
      dictionary_notices = composer.warnings(choices.dict);
      const genko = choices.view === 'genko';
      const size = genko ? choices.size : kSheetSizes[0];
      let ruby = null;
      let paragraphs;
      let layout;
      if (choices.ruby) {
        // Shown in HTML; plain text copies the notation of e-text archives. A length in sheets
        // is that of the text that fills them, in characters of its base.
        // The base is the text without ruby, which composes faster than HTML parses.
        paragraphs = composer.paragraphs(choices);
        let length = choices;
        if (choices.unit === 'sheets') {
          const characters = paragraphs.reduce((n, p) => n + Array.from(p).length, 0);
          length = {...choices, unit: 'chars', count: characters};
        }
        const html = composer.paragraphs(length, 'html');
        const copy =
            choices.format === 'html' || genko ? html : composer.paragraphs(length, 'aozora');
        ruby = {html, copy};
        layout = composer.sheets(html, size, genko, 'html');
      } else {
        paragraphs = composer.paragraphs(choices);
        layout = composer.sheets(paragraphs, size, genko);
      }
      show_text(paragraphs, choices, layout, ruby);
      $('copy').disabled = false;
    } catch (error) {
      show_failure(error.message);
      $('copy').disabled = true;
    }
    render_notices();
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

  function read_file(file) {
    return new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(new Uint8Array(reader.result));
      reader.onerror = () => reject(reader.error);
      reader.readAsArrayBuffer(file);
    });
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
    for (const control of [controls.dict, controls.indent, controls.ruby, ...controls.formats])
      control.addEventListener('change', () => from_controls('replaceState'));
    // A length in sheets is the sheets': leaving them, the text stays, as its characters;
    // choosing it lays the text out on sheets.
    for (const radio of controls.views) {
      radio.addEventListener('change', () => {
        if (controls.unit.value === 'sheets' && view_of_controls().view !== 'genko') {
          controls.unit.value = 'chars';
          controls.count.max = kLimits.chars;
          controls.count.value = Math.min(Math.max(shown_characters, 1), kLimits.chars);
          note('count', null);
        }
        from_controls('replaceState');
      });
    }
    // A new unit keeps the number where it fits.
    controls.unit.addEventListener('change', () => {
      controls.count.max = kLimits[controls.unit.value];
      if (whole_number(controls.count.value, 1) === null) {
        controls.count.value = kStartCounts[controls.unit.value];
      }
      if (controls.unit.value === 'sheets' && view_of_controls().view !== 'genko') {
        for (const radio of controls.views) radio.checked = radio.value === kSheetSizes[0];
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

    // Dictionaries of the user's own, from the file button or dropped onto the page: each added
    // to the list (under a heading of their own), the last one opened chosen and composed from.
    let opened_group = null;
    const open_files = async (files) => {
      let chosen = null;
      const failures = [];
      for (const file of files) {
        try {
          if (file.size > kFileLimit) {
            throw new Error(`${grouped(kFileLimit)}バイトを超えるファイルは開きません`);
          }
          chosen = composer.open(file.name, await read_file(file));
          if (!Array.from(controls.dict.options).some((o) => o.value === chosen)) {
            if (opened_group === null) {
              opened_group = document.createElement('optgroup');
              opened_group.label = '開いたファイル';
              controls.dict.append(opened_group);
            }
            opened_group.append(new Option(chosen, chosen));
          }
        } catch (error) {
          failures.push(`${file.name} を辞書として開けませんでした: ${error.message}`);
        }
      }
      if (chosen !== null) {
        controls.dict.value = chosen;
        from_controls('replaceState');
      }
      dictionary_notices.push(...failures);
      render_notices();
    };
    $('open-file').addEventListener('click', () => $('file').click());
    $('file').addEventListener('change', async () => {
      await open_files(Array.from($('file').files));
      // The same file chosen again is read again (it may have been edited since).
      $('file').value = '';
    });
    // Only files are taken from a drop; text dragged into a field goes there as ever.
    const holds_files = (event) => Array.from(event.dataTransfer?.types ?? []).includes('Files');
    let drag_depth = 0;  // enter and leave come for every element the pointer crosses
    const dragging = (on) => document.body.classList.toggle('dropping', on);
    document.addEventListener('dragenter', (event) => {
      if (!holds_files(event)) return;
      event.preventDefault();
      ++drag_depth;
      dragging(true);
    });
    document.addEventListener('dragover', (event) => {
      if (!holds_files(event)) return;
      // Else the browser would leave the page to show the file.
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('dragleave', (event) => {
      if (!holds_files(event)) return;
      drag_depth = Math.max(drag_depth - 1, 0);
      if (drag_depth === 0) dragging(false);
    });
    document.addEventListener('drop', (event) => {
      if (!holds_files(event)) return;
      event.preventDefault();
      drag_depth = 0;
      dragging(false);
      open_files(Array.from(event.dataTransfer.files));
    });

    $('print').addEventListener('click', () => window.print());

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
