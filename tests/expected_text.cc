// The Shift-JIS texts that tests expect: conversions through iconv, dictionary files and the
// banners. Kept apart from the fake platform, which builds without GoogleTest.
#include <gtest/gtest.h>
#include <iconv.h>

#include "fake_platform.h"

namespace mojak::testing {

namespace {

// \a input converted by the C library from \a from to \a to, which takes at most \a growth
// times as many bytes; false in \a whole when some of it did not convert.
std::string converted(const char* to, const char* from, std::string_view input, std::size_t growth,
                      bool& whole) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " to " << to;
  // iconv takes a pointer to non-const input, so it is given a copy.
  std::string in_bytes(input);
  // Sized for the worst case and trimmed after the conversion: one ASCII letter with growth 2 gets
  // 6 bytes, of which sjis() keeps 1.
  std::string output(in_bytes.size() * growth + 4, '\0');
  char* in = in_bytes.data();
  std::size_t in_left = in_bytes.size();
  char* out = output.data();
  std::size_t out_left = output.size();
  whole = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  output.resize(output.size() - out_left);
  return output;
}

}  // namespace

// Goes through the C library and not the program's own tables, so expectations do not depend on
// the code under test. A character outside CP932 fails the calling test.
std::string sjis(std::string_view utf8) {
  bool whole = false;
  std::string shift_jis = converted("CP932", "UTF-8", utf8, 2, whole);
  EXPECT_TRUE(whole) << "not encodable in CP932: " << utf8;
  return shift_jis;
}

// Growth is 3 because a half-width katakana, one byte in CP932, takes three in UTF-8.
std::string utf8_from_sjis(std::string_view shift_jis) {
  bool whole = false;
  std::string utf8 = converted("UTF-8", "CP932", shift_jis, 3, whole);
  EXPECT_TRUE(whole);
  return utf8;
}

// Growth is 2 because an ASCII byte becomes two. Naming the byte order in the encoding keeps a
// byte order mark out of the result.
std::string utf16_from_utf8(std::string_view utf8) {
  bool whole = false;
  std::string utf16 = converted("UTF-16LE", "UTF-8", utf8, 2, whole);
  EXPECT_TRUE(whole);
  return utf16;
}

// Every line, the last included, ends in CR LF; no lines give an empty file.
std::string dictionary_file(const std::vector<std::string>& utf8_lines) {
  std::string bytes;
  for (const std::string& line : utf8_lines) bytes += sjis(line) + "\r\n";
  return bytes;
}

std::string usage_utf8() {
  return "command option:\n"
         " -i[filename]  辞書ファイルの指定     -n  画面表示を抑制\n"
         " -o[filename]  出力ファイルの指定     -v  ファイル出力しない\n"
         " -s[1-32000]   出力する段落数\n"
         "\n"
         "data option:\n"
         " -MN[1-100]    一文の長さ(最小)       -JT[0-100]   他動詞の割合\n"
         " -MX[1-100]    一文の長さ(最大)       -SZ[0-100]   接続句の割合\n"
         " -SN[1-32000]  一段落の文の個数       -BM[0-100]   文末句の割合\n"
         " -RC[0-10]     語句の重複チェック     -KT\"文字列\"  句点\n"
         " -SC[0-100]    主語を省略する割合     -TT\"文字列\"  読点\n"
         " -SH[0-100]    副詞句を省略する割合\n";
}

std::string screen_banner() {
  std::string waves;
  for (int i = 0; i < 23; ++i) waves += sjis("～");
  return waves + "\n" + sjis("　　自動作文ソフト『モジャクルン』Ver.1.60    \n") + waves + "\n";
}

// time_text must bring its own line feed, since the closing row of waves follows it directly.
// dictionary_path is inserted as it stands, without conversion to Shift-JIS.
std::string file_banner(const std::string& time_text, const std::string& dictionary_path) {
  std::string waves;
  for (int i = 0; i < 37; ++i) waves += sjis("～");
  return crlf(waves + "\n" + sjis("　　自動作文ソフト『モジャクルン』Ver.1.60    ") + time_text +
              waves + "\n" + sjis("辞書ファイル名:") + dictionary_path + "\n\n");
}

// Unless warnings are allowed, each refused directive fails the test, but loading goes on and a
// dictionary is still returned.
std::unique_ptr<core::PreparedDictionary> prepared_dictionary(const std::string& bytes,
                                                              bool warnings_allowed) {
  core::MemorySource source(bytes);
  core::LoadedDictionary loaded =
      core::load_dictionary(source, [warnings_allowed](const core::DirectiveWarning& refused) {
        if (!warnings_allowed) ADD_FAILURE() << "refused: " << refused.text;
      });
  return std::make_unique<core::PreparedDictionary>(core::prepare_dictionary(std::move(loaded)));
}

}  // namespace mojak::testing
