#pragma once
// The tips file ("tips.txt" in the rcdll folder): UTF-8 text, one tip per line; blank lines
// and lines starting with ';' are skipped, a byte-order mark and line ends of either kind
// are accepted. A tip is markup text for a text block (it may hold hyperlinks).
//
// The file is read as outside input: at most kMaxTipsFileBytes of it (what follows, and the
// line that the cap cuts, is not read), a line longer than kMaxTipBytes is skipped, NUL
// bytes are dropped, and bytes that are not UTF-8 and characters that no markup text may
// hold become U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace QBUI {

inline constexpr std::size_t kMaxTipsFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxTipBytes = 4 * 1024;

// The tips of the file's bytes, in file order.
std::vector<std::wstring> ParseTips(std::string_view bytes);
// The tips of the file; empty when it is missing, unreadable or has none.
std::vector<std::wstring> ReadTipsFile(const std::wstring& path);

} // namespace QBUI
