// The command line's fixed texts, in Shift-JIS: the warning for a refused argument and the two
// blocks of the usage text.
#pragma once

#include <string_view>

namespace mojak::console::messages {

/// "Warning:下記オプションは無効です\n"
inline constexpr std::string_view kOptionRefused =
    "Warning:"
    "\x89\xba\x8b\x4c\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93"  // 下記オプション
    "\x82\xcd\x96\xb3\x8c\xf8\x82\xc5\x82\xb7"                  // は無効です
    "\n";

/// The options that the command line takes.
inline constexpr std::string_view kUsageCommands =
    "command option:\n"
    " -i[filename]  "
    "\x8e\xab\x8f\x91\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8e\x77\x92\xe8"  // 辞書ファイルの指定
    "     -n  "
    "\x89\xe6\x96\xca\x95\x5c\x8e\xa6\x82\xf0\x97\x7d\x90\xa7"  // 画面表示を抑制
    "\n"
    " -o[filename]  "
    "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8e\x77\x92\xe8"  // 出力ファイルの指定
    "     -v  "
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x8f\x6f\x97\xcd\x82\xb5\x82\xc8\x82\xa2"  // ファイル出力しない
    "\n"
    " -s[1-32000]   "
    "\x8f\x6f\x97\xcd\x82\xb7\x82\xe9\x92\x69\x97\x8e\x90\x94"  // 出力する段落数
    "\n"
    "\n";

/// The settings that a dictionary's directive lines take; listed for reference, the command
/// line does not accept them.
inline constexpr std::string_view kUsageDirectives =
    "data option:\n"
    " -MN[1-100]    "
    "\x88\xea\x95\xb6\x82\xcc\x92\xb7\x82\xb3(\x8d\xc5\x8f\xac)"  // 一文の長さ(最小)
    "       -JT[0-100]   "
    "\x91\xbc\x93\xae\x8e\x8c\x82\xcc\x8a\x84\x8d\x87"  // 他動詞の割合
    "\n"
    " -MX[1-100]    "
    "\x88\xea\x95\xb6\x82\xcc\x92\xb7\x82\xb3(\x8d\xc5\x91\xe5)"  // 一文の長さ(最大)
    "       -SZ[0-100]   "
    "\x90\xda\x91\xb1\x8b\xe5\x82\xcc\x8a\x84\x8d\x87"  // 接続句の割合
    "\n"
    " -SN[1-32000]  "
    "\x88\xea\x92\x69\x97\x8e\x82\xcc\x95\xb6\x82\xcc\x8c\xc2\x90\x94"  // 一段落の文の個数
    "       -BM[0-100]   "
    "\x95\xb6\x96\x96\x8b\xe5\x82\xcc\x8a\x84\x8d\x87"  // 文末句の割合
    "\n"
    " -RC[0-10]     "
    "\x8c\xea\x8b\xe5\x82\xcc\x8f\x64\x95\xa1\x83\x60\x83\x46\x83\x62\x83\x4e"  // 語句の重複チェック
    "     -KT\"\x95\xb6\x8e\x9a\x97\xf1\"  "                                    // -KT"文字列"
    "\x8b\xe5\x93\x5f"                                                          // 句点
    "\n"
    " -SC[0-100]    "
    "\x8e\xe5\x8c\xea\x82\xf0\x8f\xc8\x97\xaa\x82\xb7\x82\xe9\x8a\x84\x8d\x87"  // 主語を省略する割合
    "     -TT\"\x95\xb6\x8e\x9a\x97\xf1\"  "                                    // -TT"文字列"
    "\x93\xc7\x93\x5f"                                                          // 読点
    "\n"
    " -SH[0-100]    "
    "\x95\x9b\x8e\x8c\x8b\xe5\x82\xf0\x8f\xc8\x97\xaa\x82\xb7\x82\xe9\x8a\x84\x8d\x87"  // 副詞句を省略する割合
    "\n";

}  // namespace mojak::console::messages
