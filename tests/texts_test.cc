// Every fixed Shift-JIS text of the program, checked against its readable form.
#include <gtest/gtest.h>

#include "console/file_messages.h"
#include "console/messages.h"
#include "core/settings.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

// Compares the stored bytes of the console messages and of two default settings with the Shift-JIS
// form of the text a reader should see. Every comparison is exact, so leading newlines, trailing
// spaces and the open brackets that end some fragments count. The table is filled by hand: a new
// text is checked only once it has a row here.
TEST(Texts, ReadAsWritten) {
  const Settings defaults;
  struct Case {
    std::string_view bytes;
    const char* text;
  } cases[] = {
      {console::messages::kWaveDash, "～"},
      {console::messages::kTitle, "　　自動作文ソフト『モジャクルン』Ver.1.60    "},
      {console::messages::kFileHeader, "辞書ファイル名:"},
      {console::messages::kWriteFailed, "\nError:ファイル出力がうまくいきません"},
      {console::messages::kDictionaryPrompt, "辞書ファイル名＝"},
      {console::messages::kOutputPrompt, "出力ファイル名＝"},
      {console::messages::kDictionaryMissing, "\nError:辞書ファイルが見つかりません"},
      {console::messages::kDictionaryShort, "Error:辞書ファイルの項目数が足らないみたいです"},
      {console::messages::kOutOfMemory, "Error:メモリが足らないか, データが大きすぎるようです"},
      {console::messages::kTooManyItems, "Error:データの個数が多すぎます"},
      {console::messages::kOutputUnavailable, "\nError:出力ファイルが作れません"},
      {console::messages::kCountReport, "個の語句を読み込みました\n\n"},
      {console::messages::kNameTooLong, "\nError:ファイル名が長すぎます(81バイトまで)"},
      {console::messages::kConversionFile, "Error:辞書ファイル("},
      {console::messages::kConversionLine, ")の"},
      {console::messages::kNotShiftJis, "行目にShift-JISで書けない文字があります("},
      {console::messages::kInvalidUtf8, "行目にUTF-8でないバイトがあります("},
      {defaults.kt, "。"},
      {defaults.tt, "、"},
  };
  // The message prints the readable text, since the compared values are Shift-JIS bytes.
  for (const Case& c : cases) EXPECT_EQ(c.bytes, sjis(c.text)) << c.text;
  // Conversion tables differ on whether 81 60 is U+301C or U+FF5E, so the literal bytes are
  // checked without going through sjis.
  EXPECT_EQ(console::messages::kWaveDash, "\x81\x60");  // the banners' wave dash is these two bytes
}

}  // namespace
}  // namespace mojak::core
