#pragma once
// The value forms of markup attributes: the builder checks every value with these, the
// window binding reads them with the same functions. Each answers false for text that is
// not of its form (and leaves the output as it was).

#include <cstdint>
#include <string>

namespace VQMarkup {

// Blanks of markup text: space, tab, carriage return, line feed.
bool IsBlank(wchar_t c);
// The text without blanks at either end.
std::wstring Trimmed(const std::wstring& text);

// Sizes in pixels: a decimal number, 0 to kMaxPixels.
inline constexpr double kMaxPixels = 100000;
bool ParsePixels(const std::wstring& text, double& value);
// Width and Height: pixels or "Auto" (auto is NaN-free: `isAuto` set, value 0).
bool ParseSize(const std::wstring& text, double& value, bool& isAuto);
// Whole numbers from `min` to 1000 (grid rows, columns and spans).
bool ParseCount(const std::wstring& text, int min, int& value);

// An image Source: a decimal 32-bit id (0 to 4294967295), an image registered with the
// markup image manager or else a resource id; an id that names neither shows nothing.
bool ParseImageId(const std::wstring& text, std::uint32_t& id);

// Margin, Padding, BorderThickness: one value for all sides, two (left-right, top-bottom) or
// four (left, top, right, bottom), separated by commas or blanks. CornerRadius uses the
// same form (one or four).
struct SThickness {
    double left = 0, top = 0, right = 0, bottom = 0;
};
bool ParseThickness(const std::wstring& text, SThickness& value);

// A row height or column width of a grid: "Auto", "*", "<n>*" (a share) or pixels.
struct SGridLength {
    enum class Unit { Auto, Star, Pixel } unit = Unit::Star;
    double value = 1;
};
bool ParseGridLength(const std::wstring& text, SGridLength& value);

// "#RRGGBB", "#AARRGGBB" or a colour name (letters only, as the toolkit names colours).
struct SColor {
    bool named = false;
    std::wstring name;   // when named
    std::uint32_t argb = 0xFF000000; // when not named
};
bool ParseColor(const std::wstring& text, SColor& value);

// One of the names of an enumerated attribute ("Orientation", "FontWeight", ...); false for
// an attribute without such a list.
bool IsEnumValue(const std::wstring& attribute, const std::wstring& text);
// The weight of a FontWeight name on the 100..900 scale (400 Normal, 700 Bold).
int FontWeightValue(const std::wstring& text);

} // namespace VQMarkup
