// What the WebAssembly modules of the page and the npm package need beyond the C interface: a
// converter from code page 932 to UTF-8 for the library's iconv calls. Emscripten's C library
// has none (its Shift_JIS maps 0x8160 to U+301C, not ～ U+FF5E, and a few more otherwise), so
// these answer them from the host's own decoder for shift_jis, which is code page 932, read
// once into a table. The host's decoder agrees with glibc's code page 932 on every two-byte
// character glibc maps, and maps nothing that glibc refuses; the single bytes are worked out
// here as glibc maps them. UTF-8 to code page 932 is not offered: opening it fails.
#include <emscripten.h>
#include <errno.h>
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kLeads = 60;    // 0x81-0x9F and 0xE0-0xFC
constexpr int kTrails = 189;  // 0x40-0xFC, 0x7F among them (no trail byte, mapped to nothing)

// The code point of each two-byte code, lead by lead, from trail byte 0x40; 0 where the code
// page has no character.
std::uint16_t table[kLeads * kTrails];
bool table_made = false;

int lead_index(unsigned char b) {
  if (b >= 0x81 && b <= 0x9f) return b - 0x81;
  if (b >= 0xe0 && b <= 0xfc) return b - 0xe0 + 0x1f;
  return -1;
}

// Each code decoded by the host, a line feed after each, so that a code the decoder gives back
// as U+FFFD and its ASCII trail byte stays on a line of its own.
// clang-format off
EM_JS(void, mojak_fill_cp932_table, (std::uint16_t * out, int leads, int trails), {
  const bytes = new Uint8Array(leads * trails * 3);
  let n = 0;
  for (let l = 0; l < leads; ++l) {
    const lead = l < 0x1f ? 0x81 + l : 0xe0 + l - 0x1f;
    for (let t = 0; t < trails; ++t) {
      bytes[n++] = lead;
      bytes[n++] = 0x40 + t;
      bytes[n++] = 0x0a;
    }
  }
  const lines = new TextDecoder('shift_jis').decode(bytes).split('\n');
  for (let i = 0; i < leads * trails; ++i) {
    const c = lines[i];
    HEAPU16[(out >> 1) + i] = c.length == 1 && c != '\ufffd' ? c.charCodeAt(0) : 0;
  }
});
// clang-format on

// The code point of the character at \a in, of \a *length bytes; -1 with errno set when the
// bytes form no character (EILSEQ) or are cut short (EINVAL).
long code_point(const unsigned char* in, std::size_t left, std::size_t* length) {
  const unsigned char b = in[0];
  *length = 1;
  if (b < 0x80) return b;
  if (b >= 0xa1 && b <= 0xdf) return 0xff61 + (b - 0xa1);  // half-width katakana
  const int lead = lead_index(b);
  if (lead < 0) {
    errno = EILSEQ;
    return -1;
  }
  if (left < 2) {
    errno = EINVAL;
    return -1;
  }
  const unsigned char trail = in[1];
  const std::uint16_t c = trail >= 0x40 && trail <= 0xfc ? table[lead * kTrails + trail - 0x40] : 0;
  if (c == 0) {
    errno = EILSEQ;
    return -1;
  }
  *length = 2;
  return c;
}

}  // namespace

extern "C" {

iconv_t iconv_open(const char* to, const char* from) {
  if (std::strcmp(to, "UTF-8") != 0 || std::strcmp(from, "CP932") != 0) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  if (!table_made) {
    mojak_fill_cp932_table(table, kLeads, kTrails);
    table_made = true;
  }
  return reinterpret_cast<iconv_t>(table);
}

std::size_t iconv(iconv_t, char** in, std::size_t* in_left, char** out, std::size_t* out_left) {
  if (in == nullptr || *in == nullptr) return 0;  // nothing is kept between calls
  while (*in_left > 0) {
    std::size_t length;
    const long c = code_point(reinterpret_cast<const unsigned char*>(*in), *in_left, &length);
    if (c < 0) return static_cast<std::size_t>(-1);
    unsigned char utf8[3];
    std::size_t size;
    if (c < 0x80) {
      utf8[0] = static_cast<unsigned char>(c);
      size = 1;
    } else if (c < 0x800) {
      utf8[0] = static_cast<unsigned char>(0xc0 | (c >> 6));
      utf8[1] = static_cast<unsigned char>(0x80 | (c & 0x3f));
      size = 2;
    } else {
      utf8[0] = static_cast<unsigned char>(0xe0 | (c >> 12));
      utf8[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
      utf8[2] = static_cast<unsigned char>(0x80 | (c & 0x3f));
      size = 3;
    }
    if (*out_left < size) {
      errno = E2BIG;
      return static_cast<std::size_t>(-1);
    }
    std::memcpy(*out, utf8, size);
    *out += size;
    *out_left -= size;
    *in += length;
    *in_left -= length;
  }
  return 0;
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"
