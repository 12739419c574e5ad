#pragma once
// ANSI and OEM text: 8-bit text in a code page, converted through iconv. The program's
// ANSI and OEM code pages are settings (defaults windows-1252 and cp437); a code page
// number names "CP<n>", 65001 is UTF-8.
//
// Bytes that the code page does not define decode to the byte escape U+DC00 + byte (the
// one of platform/win/StrConv.h), and such characters encode back to the byte, so 8-bit
// text survives a round trip unchanged.

#include "platform/win/WinTypes.h"

#include <string>
#include <string_view>

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF8 = 65001;

// iconv names of the program's code pages (for CP_ACP and CP_OEMCP). Safe from any thread.
// A name that iconv does not know is refused (false) and the previous one stays, so a
// mistyped setting cannot turn every ANSI text into nothing.
bool SetAnsiCodePageName(const std::string& name);
bool SetOemCodePageName(const std::string& name);
std::string GetAnsiCodePageName();
std::string GetOemCodePageName();
// The iconv name of a code page: the settings for CP_ACP / CP_OEMCP, "UTF-8", "CP<n>".
std::string CodePageToIconvName(UINT codePage);

// Empties out, then converts. False when the code page is unknown to iconv.
bool AnsiToWide(std::string_view bytes, std::wstring& out, UINT codePage = CP_ACP);
// Empties out, then converts; a character the code page lacks becomes defaultChar ('?'
// when 0) and sets *usedDefault (when given) to true. Answers the length including a
// terminating NUL, 0 when the code page is unknown.
int WideToAnsi(std::wstring_view text, std::string& out, UINT codePage = CP_ACP, char defaultChar = 0,
               bool* usedDefault = nullptr);

// Windows colour value: red in the low byte, then green, then blue.
using COLORREF = DWORD;
// "#RRGGBB" in upper-case hex.
std::wstring ColorToHtml(COLORREF color);
