// The driver's fixed texts, in Shift-JIS.
#pragma once

#include <string_view>

namespace mojak::console::messages {

inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kWaveDash = "\x81\x60";  // ～
/// "　　自動作文ソフト『モジャクルン』Ver.1.60    "
inline constexpr std::string_view kTitle =
    "\x81\x40\x81\x40"                                                  // 　　
    "\x8e\xa9\x93\xae\x8d\xec\x95\xb6"                                  // 自動作文
    "\x83\x5c\x83\x74\x83\x67"                                          // ソフト
    "\x81\x77\x83\x82\x83\x57\x83\x83\x83\x4e\x83\x8b\x83\x93\x81\x78"  // 『モジャクルン』
    "Ver.1.60    ";
/// "辞書ファイル名:" header line of the output file
inline constexpr std::string_view kFileHeader =
    "\x8e\xab\x8f\x91\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc:";  // 辞書ファイル名:
/// "\nError:ファイル出力がうまくいきません"
inline constexpr std::string_view kWriteFailed =
    "\nError:"
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x8f\x6f\x97\xcd"          // ファイル出力
    "\x82\xaa\x82\xa4\x82\xdc\x82\xad\x82\xa2\x82\xab\x82\xdc"  // がうまくいきま
    "\x82\xb9\x82\xf1";                                         // せん

}  // namespace mojak::console::messages
