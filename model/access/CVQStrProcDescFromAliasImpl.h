#pragma once
// Makes a readable description from an item's alias (a file name, mostly): drops the
// extension, turns the usual word separators ("_", "-", ".") into blanks and capitalises
// each word, leaving short English function words ("the", "of", ...) in lower case. The
// description dialog toggles the two steps and previews the result.

#include "model/access/CVQStrProcI.h"

class CVQStrProcDescFromAliasImpl : public CVQStrProcI {
public:
    CVQStrProcDescFromAliasImpl() = default;

    void SetReplaceSeparators(bool replace) { m_replaceSeparators = replace; }
    void SetCapitaliseWords(bool capitalise) { m_capitaliseWords = capitalise; }
    // Replaces the text by its description; S_OK, or the code of a CVQError (the text then
    // unchanged).
    HRESULT Process(std::wstring& text) override;

private:
    bool m_replaceSeparators = true;
    bool m_capitaliseWords = true;
};
