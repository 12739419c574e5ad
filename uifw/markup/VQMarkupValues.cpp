/*
 * Parses and checks the text forms that attribute values may take. The numeric forms build on each
 * other: ParseDecimal reads the digits, ParsePixels adds trimming and the upper limit, and
 * ParseSize, ParseThickness and ParseGridLength call ParsePixels for their numbers. Results are
 * gathered in locals and written to the output only on success. Names such as "Auto" are compared
 * exactly, so "auto" is refused.
 */
#include "uifw/markup/VQMarkupValues.h"

#include <map>
#include <vector>

namespace VQMarkup {

namespace {

// A plain decimal number: digits with at most one point, nothing else (no sign, exponent,
// "inf" or "nan"), so that every accepted text has one finite value.
bool ParseDecimal(const std::wstring& text, double& value)
{
    if (text.empty() || text.size() > 16)
        return false;
    double whole = 0;
    // Zero means that no point was seen yet; the point sets it to 1 and each later digit
    // multiplies it by 10. "12.5" gives whole 125 and scale 10, hence 12.5. A second point finds
    // it nonzero and is refused.
    double scale = 0;
    bool digits = false;
    for (wchar_t c : text) {
        if (c == L'.') {
            if (scale != 0)
                return false;
            scale = 1;
        } else if (c >= L'0' && c <= L'9') {
            digits = true;
            whole = whole * 10 + (c - L'0');
            if (scale != 0)
                scale *= 10;
        } else {
            return false;
        }
    }
    // Refuses a lone "."; ".5" and "5." both have a digit and pass as 0.5 and 5.
    if (!digits)
        return false;
    value = scale != 0 ? whole / scale : whole;
    return true;
}

const std::map<std::wstring, std::vector<std::wstring>>& EnumTable()
{
    static const std::map<std::wstring, std::vector<std::wstring>> table = {
        {L"Orientation", {L"Horizontal", L"Vertical"}},
        {L"FontWeight", {L"Thin", L"ExtraLight", L"Light", L"Normal", L"Medium", L"SemiBold", L"Bold", L"ExtraBold", L"Black"}},
        {L"FontStyle", {L"Normal", L"Italic", L"Oblique"}},
        {L"TextWrapping", {L"Wrap", L"NoWrap", L"WrapWithOverflow"}},
        {L"TextAlignment", {L"Left", L"Right", L"Center", L"Justify"}},
        {L"HorizontalAlignment", {L"Left", L"Right", L"Center", L"Stretch"}},
        {L"VerticalAlignment", {L"Top", L"Bottom", L"Center", L"Stretch"}},
        {L"Visibility", {L"Visible", L"Hidden", L"Collapsed"}},
        {L"Stretch", {L"None", L"Fill", L"Uniform", L"UniformToFill"}},
        {L"TextDecorations", {L"None", L"Underline", L"Strikethrough"}},
    };
    return table;
}

} // namespace

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring Trimmed(const std::wstring& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool ParsePixels(const std::wstring& text, double& value)
{
    double v = 0;
    // The limit itself is accepted. Trimming comes first, so outer blanks do not count towards the
    // 16 characters that ParseDecimal takes.
    if (!ParseDecimal(Trimmed(text), v) || v > kMaxPixels)
        return false;
    value = v;
    return true;
}

bool ParseSize(const std::wstring& text, double& value, bool& isAuto)
{
    if (Trimmed(text) == L"Auto") {
        isAuto = true;
        value = 0;
        return true;
    }
    double v = 0;
    if (!ParsePixels(text, v))
        return false;
    isAuto = false;
    value = v;
    return true;
}

bool ParseCount(const std::wstring& text, int min, int& value)
{
    const std::wstring t = Trimmed(text);
    // Four digits reach the upper limit of 1000 and keep v at 9999 or less, far from overflow.
    // Leading zeros count: "0001" passes and "00001" does not.
    if (t.empty() || t.size() > 4)
        return false;
    int v = 0;
    for (wchar_t c : t) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + (c - L'0');
    }
    if (v < min || v > 1000)
        return false;
    value = v;
    return true;
}

bool ParseImageId(const std::wstring& text, std::uint32_t& id)
{
    const std::wstring t = Trimmed(text);
    if (t.empty() || t.size() > 10)
        return false;
    // Ten digits can exceed 32 bits, so the sum is kept in 64 bits and compared afterwards:
    // 4294967295 passes and 4294967296 is refused.
    std::uint64_t v = 0;
    for (wchar_t c : t) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    if (v > 0xFFFFFFFFu)
        return false;
    id = static_cast<std::uint32_t>(v);
    return true;
}

bool ParseThickness(const std::wstring& text, SThickness& value)
{
    std::vector<double> parts;
    std::wstring part;
    // Ends the number collected in part. An empty part is no error here, which lets the blank
    // after the comma in "1, 2" pass without adding a value; a fifth number fails.
    auto flush = [&]() {
        if (part.empty())
            return true;
        double v = 0;
        if (parts.size() == 4 || !ParsePixels(part, v))
            return false;
        parts.push_back(v);
        part.clear();
        return true;
    };
    const std::wstring t = Trimmed(text);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const wchar_t c = t[i];
        if (c == L',' || IsBlank(c)) {
            // "1, 2" and "1 2" are one separator; ",," is an empty part.
            if (c == L',' && part.empty() && (i == 0 || t[i - 1] == L','))
                return false;
            if (!flush())
                return false;
        } else {
            part += c;
        }
    }
    // The text is trimmed, so an empty part at this point means that it was empty or ended in a
    // comma.
    if (part.empty() || !flush())
        return false;
    // Two values serve opposite sides: "4 2" gives left 4, top 2, right 4, bottom 2. Three values
    // have no meaning here and are refused.
    switch (parts.size()) {
    case 1:
        value = {parts[0], parts[0], parts[0], parts[0]};
        return true;
    case 2:
        value = {parts[0], parts[1], parts[0], parts[1]};
        return true;
    case 4:
        value = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    default:
        return false;
    }
}

bool ParseGridLength(const std::wstring& text, SGridLength& value)
{
    const std::wstring t = Trimmed(text);
    if (t == L"Auto") {
        value = {SGridLength::Unit::Auto, 0};
        return true;
    }
    if (!t.empty() && t.back() == L'*') {
        double share = 1;
        // A lone "*" keeps the share of 1 and "2*" gives 2. A share must be above zero, so "0*" is
        // refused, although "0" is a valid pixel length.
        if (t.size() > 1 && (!ParsePixels(t.substr(0, t.size() - 1), share) || share <= 0))
            return false;
        value = {SGridLength::Unit::Star, share};
        return true;
    }
    double px = 0;
    if (!ParsePixels(t, px))
        return false;
    value = {SGridLength::Unit::Pixel, px};
    return true;
}

bool ParseColor(const std::wstring& text, SColor& value)
{
    const std::wstring t = Trimmed(text);
    if (t.empty() || t.size() > 64)
        return false;
    if (t[0] == L'#') {
        // The '#' counts too: 7 is six digits and 9 is eight, which just fill the 32 bits of v.
        if (t.size() != 7 && t.size() != 9)
            return false;
        std::uint32_t v = 0;
        for (std::size_t i = 1; i < t.size(); ++i) {
            const wchar_t c = t[i];
            std::uint32_t d = 0;
            if (c >= L'0' && c <= L'9')
                d = c - L'0';
            else if (c >= L'a' && c <= L'f')
                d = c - L'a' + 10;
            else if (c >= L'A' && c <= L'F')
                d = c - L'A' + 10;
            else
                return false;
            v = (v << 4) | d;
        }
        // Six digits carry no alpha, so the colour is made opaque: "#102030" becomes 0xFF102030,
        // while "#80102030" keeps its 0x80.
        if (t.size() == 7)
            v |= 0xFF000000u;
        value = {false, {}, v};
        return true;
    }
    for (wchar_t c : t) {
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')))
            return false;
    }
    // Only the letters were checked; whether a colour of that name exists is not decided here.
    value = {true, t, 0};
    return true;
}

// The list depends on the attribute: "Justify" is valid for TextAlignment but not for
// HorizontalAlignment.
bool IsEnumValue(const std::wstring& attribute, const std::wstring& text)
{
    const auto it = EnumTable().find(attribute);
    if (it == EnumTable().end())
        return false;
    const std::wstring t = Trimmed(text);
    for (const std::wstring& name : it->second) {
        if (name == t)
            return true;
    }
    return false;
}

int FontWeightValue(const std::wstring& text)
{
    // Holds the same names as the FontWeight list in EnumTable. A name added only there would pass
    // IsEnumValue and still get the weight 400.
    static const std::map<std::wstring, int> weights = {
        {L"Thin", 100}, {L"ExtraLight", 200}, {L"Light", 300}, {L"Normal", 400}, {L"Medium", 500},
        {L"SemiBold", 600}, {L"Bold", 700}, {L"ExtraBold", 800}, {L"Black", 900},
    };
    const auto it = weights.find(Trimmed(text));
    // An unknown name also gives 400, so the result does not show whether the text was valid;
    // IsEnumValue does.
    return it == weights.end() ? 400 : it->second;
}

} // namespace VQMarkup
