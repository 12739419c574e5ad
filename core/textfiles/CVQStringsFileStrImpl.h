#pragma once
// Strings file over a wide string that the caller owns (and keeps alive). Line-end mode
// 1 is CR LF; any other mode is LF (a CR before the LF then stays in the line).

#include "core/textfiles/CVQStringsFileReadI.h"
#include "core/textfiles/CVQStringsFileWriteI.h"

class CVQStringsFileStrImpl : public CVQStringsFileReadI, public CVQStringsFileWriteI {
public:
    CVQStringsFileStrImpl(std::wstring& text, int lineEndMode);

    // STRSAFE_E_END_OF_FILE, line untouched, when no line is left.
    HRESULT ReadLine(std::wstring& line) override;
    HRESULT Reset() override;

    // Line ends in the text become the mode's.
    HRESULT Write(const std::wstring& text) override;
    HRESULT WriteLine(const std::wstring& text) override;
    HRESULT WriteEndOfLine() override;
    // E_NOTIMPL: there is nothing to close.
    HRESULT Close() override;

private:
    const wchar_t* LineEnd() const { return m_mode == 1 ? L"\r\n" : L"\n"; }

    std::wstring& m_text;
    LONG m_position = 0; // -1 when no line is left
    int m_mode;
};
