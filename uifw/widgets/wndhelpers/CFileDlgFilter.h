#pragma once
// Builds the filter of a file dialog from language strings: entries of a description with
// its pattern in parentheses and the pattern, each followed by the separator ("|" or NUL),
// the whole ended by one NUL.

#include "platform/win/WinTypes.h"

#include <QStringList>

#include <string>

class CFileDlgFilter {
public:
    enum : int { kSeparatorBar = 0, kSeparatorNul = 1 };

    CFileDlgFilter() = default;
    // Empties the buffer; kind 0 separates with "|", 1 with NUL, any other keeps the
    // separator.
    void Reset(int kind);
    // Appends "<description> (*<extension>)", the separator, "*<extension>", the separator.
    // False, buffer unchanged, when a string is missing.
    bool AddFilter(UINT descriptionId, UINT extensionId);

    // The buffer without its final NUL (which c_str adds).
    const std::wstring& GetBuffer() const { return m_buffer; }
    wchar_t GetSeparator() const { return m_separator; }
    // The entries as a file dialog of the toolkit takes them ("Catalogs (*.vqdb)").
    QStringList ToNameFilters() const;

private:
    std::wstring m_buffer;
    wchar_t m_separator = L'|';
};
