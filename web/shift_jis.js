// Shift-JIS (code page 932) to text in the page, character for character as the library converts
// it on Linux, where glibc's iconv does it.
'use strict';

// The WebAssembly module cannot convert: Emscripten's C library has no code page 932, and its
// Shift_JIS maps a few characters otherwise than code page 932 (0x8160 to U+301C, not ～ U+FF5E;
// also ∥, － and ￢). The browser's shift_jis decoder is code page 932 itself: it agrees with
// glibc's on every character that glibc maps. It differs on what glibc refuses: the byte 0x80,
// which it keeps as U+0080, and an unmapped two-byte code whose second byte is ASCII, which it
// gives back as U+FFFD and that byte. The library makes U+FFFD of both, as it does of a lead
// byte without a trail byte after it; a text that holds either is converted one character at a
// time.
const kShiftJisDecoder = new TextDecoder('shift_jis');

/// The text of the Shift-JIS \a bytes (a Uint8Array), each byte sequence that forms no character
/// becoming U+FFFD as the library makes it.
function decode_shift_jis(bytes) {
  const text = kShiftJisDecoder.decode(bytes);
  if (!/[\u0080\ufffd]/.test(text)) return text;
  const is_lead = (b) => (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
  const is_trail = (b) => (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc);
  let out = '';
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    if (is_lead(b) && i + 1 < bytes.length && is_trail(bytes[i + 1])) {
      const character = kShiftJisDecoder.decode(bytes.subarray(i, i + 2));
      out += character.includes('\ufffd') ? '\ufffd' : character;
      i += 2;
    } else {
      out +=
          b === 0x80 || is_lead(b) ? '\ufffd' : kShiftJisDecoder.decode(bytes.subarray(i, i + 1));
      i += 1;
    }
  }
  return out;
}
