// Every fixed Shift-JIS text of the program, checked against its readable form.
#include <gtest/gtest.h>

#include "console/file_messages.h"
#include "console/messages.h"
#include "core/settings.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

TEST(Texts, ReadAsWritten) {
  const Settings defaults;
  struct Case {
    std::string_view bytes;
    const char* text;
  } cases[] = {
      {messages::kWaveDash, "～"},
      {messages::kTitle, "　　自動作文ソフト『モジャクルン』Ver.1.60    "},
      {messages::kFileHeader, "辞書ファイル名:"},
      {messages::kWriteFailed, "\nError:ファイル出力がうまくいきません"},
      {messages::kDictionaryPrompt, "辞書ファイル名＝"},
      {messages::kOutputPrompt, "出力ファイル名＝"},
      {messages::kDictionaryMissing, "\nError:辞書ファイルが見つかりません"},
      {messages::kDictionaryShort, "Error:辞書ファイルの項目数が足らないみたいです"},
      {messages::kOutOfMemory, "Error:メモリが足らないか, データが大きすぎるようです"},
      {messages::kTooManyItems, "Error:データの個数が多すぎます"},
      {messages::kOutputUnavailable, "\nError:出力ファイルが作れません"},
      {messages::kCountReport, "個の語句を読み込みました\n\n"},
      {messages::kNameTooLong, "\nError:ファイル名が長すぎます(81バイトまで)"},
      {messages::kConversionFile, "Error:辞書ファイル("},
      {messages::kConversionLine, ")の"},
      {messages::kNotShiftJis, "行目にShift-JISで書けない文字があります("},
      {messages::kInvalidUtf8, "行目にUTF-8でないバイトがあります("},
      {defaults.kt, "。"},
      {defaults.tt, "、"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, sjis(c.text)) << c.text;
  EXPECT_EQ(messages::kWaveDash, "\x81\x60");  // the banners' wave dash is these two bytes
}

}  // namespace
}  // namespace mojak::core
