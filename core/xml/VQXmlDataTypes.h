#pragma once
// Typed values in XML text: "bin.base64" binary data.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DORAVOD {

// Standard base64 with padding, no line breaks.
std::string EncodeBase64(const std::uint8_t* data, std::size_t size);
// Ignores white space (exporters wrap long values); false for any other character outside
// the alphabet, for misplaced padding or a truncated group. out is emptied first.
bool DecodeBase64(std::wstring_view text, std::vector<std::uint8_t>& out);

} // namespace DORAVOD
