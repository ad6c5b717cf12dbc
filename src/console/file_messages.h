// The fixed texts of the console program's files, in Shift-JIS.
#pragma once

#include <string_view>

#include "mojak/mojak.h"

namespace mojak::console::messages {

/// Precedes the dictionary's name in the warning for a refused directive line.
inline constexpr std::string_view kRefusedWarning =
    "Warning:"
    "\x89\xba\x8b\x4c\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93"  // 下記オプション
    "\x82\xcd\x96\xb3\x8c\xf8\x82\xc5\x82\xb7(";                // は無効です(
inline constexpr std::string_view kDictionaryPrompt =
    "\x8e\xab\x8f\x91\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x81\x81";  // 辞書ファイル名＝
inline constexpr std::string_view kOutputPrompt =
    "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x81\x81";  // 出力ファイル名＝
inline constexpr std::string_view kDefaultDictionary = "mojak.mj1";
inline constexpr std::string_view kDefaultOutput = "mojak.txt";
inline constexpr std::string_view kDictionaryExtension = mojak::kDictionaryExtension;
// The name that Enter at the prompt takes is the library's default dictionary.
static_assert(kDefaultDictionary.size() ==
                  mojak::kDefaultDictionaryName.size() + kDictionaryExtension.size() &&
              kDefaultDictionary.starts_with(mojak::kDefaultDictionaryName) &&
              kDefaultDictionary.ends_with(kDictionaryExtension));

inline constexpr std::string_view kDictionaryMissing =
    "\nError:"
    "\x8e\xab\x8f\x91\x83\x74\x83\x40\x83\x43\x83\x8b"                   // 辞書ファイル
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // が見つかりません
inline constexpr std::string_view kDictionaryShort =
    "Error:"
    "\x8e\xab\x8f\x91\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"  // 辞書ファイルの
    "\x8d\x80\x96\xda\x90\x94\x82\xaa"                          // 項目数が
    "\x91\xab\x82\xe7\x82\xc8\x82\xa2\x82\xdd\x82\xbd\x82\xa2\x82\xc5\x82\xb7";  // 足らないみたいです
inline constexpr std::string_view kOutOfMemory =
    "Error:"
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe7\x82\xc8\x82\xa2\x82\xa9"  // メモリが足らないか
    ", "
    "\x83\x66\x81\x5b\x83\x5e\x82\xaa"                                           // データが
    "\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9\x82\xe6\x82\xa4\x82\xc5\x82\xb7";  // 大きすぎるようです
inline constexpr std::string_view kTooManyItems =
    "Error:"
    "\x83\x66\x81\x5b\x83\x5e\x82\xcc\x8c\xc2\x90\x94\x82\xaa"  // データの個数が
    "\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7";                 // 多すぎます
/// A UTF-8 dictionary that cannot be converted: "Error:辞書ファイル(NAME)のN行目に" and what is
/// wrong, then the character (U+1F600) or the bytes (0xFF) and ")".
inline constexpr std::string_view kConversionFile =
    "Error:\x8e\xab\x8f\x91\x83\x74\x83\x40\x83\x43\x83\x8b(";    // Error:辞書ファイル(
inline constexpr std::string_view kConversionLine = ")\x82\xcc";  // )の
inline constexpr std::string_view kNotShiftJis =
    "\x8d\x73\x96\xda\x82\xc9"                                    // 行目に
    "Shift-JIS\x82\xc5\x8f\x91\x82\xaf\x82\xc8\x82\xa2"           // Shift-JISで書けない
    "\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7(";  // 文字があります(
inline constexpr std::string_view kInvalidUtf8 =
    "\x8d\x73\x96\xda\x82\xc9"                               // 行目に
    "UTF-8\x82\xc5\x82\xc8\x82\xa2\x83\x6f\x83\x43\x83\x67"  // UTF-8でないバイト
    "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7(";             // があります(
inline constexpr std::string_view kOutputUnavailable =
    "\nError:"
    "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b"   // 出力ファイル
    "\x82\xaa\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1";  // が作れません
/// Follows the number of phrases in the count report.
inline constexpr std::string_view kCountReport =
    "\x8c\xc2\x82\xcc\x8c\xea\x8b\xe5\x82\xf0"                  // 個の語句を
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xdc\x82\xb5\x82\xbd"  // 読み込みました
    "\n\n";
inline constexpr std::string_view kNameTooLong =
    "\nError:"
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa"  // ファイル名が
    "\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7"          // 長すぎます
    "(81\x83\x6f\x83\x43\x83\x67\x82\xdc\x82\xc5)";     // (81バイトまで)

}  // namespace mojak::console::messages
