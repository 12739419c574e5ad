#pragma once
// The UI languages: the built-in English and the languages listed in "langref.xml" in
// the rcdll folder, and the switch between them.
//
// "langref.xml":
//   <langref>
//     <LangInfo Language="Deutsch" RCFile="strings-1031.xml" LangCode="de"
//               FlagImage="de.png" LANGID="1031"/>
//   </langref>
// Each value may also be given as a child element of the same name. RCFile and
// FlagImage are plain file names in the folder: a name holding a separator or ".." is
// refused (the element is skipped). An RCFile is a string table (see CResStringTable).

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace MLHlpr {

struct SLangInfo {
    std::wstring language; // display name
    std::wstring langCode; // may be empty
    DWORD langId = 0;
    std::wstring resourceFile; // full path; empty for the built-in language
    std::wstring flagImage; // full path
    DWORD index = 0; // the number the language is chosen by
};

class CLangManager {
public:
    // Empties the list, appends the built-in language with firstIndex and each language
    // of "langref.xml" in folder whose resource file exists, numbered from firstIndex + 1
    // in file order (skipped elements use up their number). False when the file is
    // missing or broken; the built-in entry stays.
    bool LoadLanguages(const std::wstring& folder, DWORD firstIndex);
    void AddBuiltInLanguage(const std::wstring& folder, DWORD index);

    bool GetLangInfoByIndex(DWORD index, SLangInfo& info) const;
    bool GetLangInfoByLangID(DWORD langId, SLangInfo& info) const;
    const std::vector<SLangInfo>& GetLanguages() const { return m_languages; }
    bool IsLoaded() const { return m_loaded; }

    // Switches to the entry with that index; nothing when there is none.
    void SetLanguageByIndex(DWORD index);
    // The built-in language reads the language module's strings; any other its own
    // table (which must load: an internal error otherwise). Then the C runtime's locale
    // is set to the user's default.
    void SwitchLanguage(const SLangInfo& info);

private:
    std::vector<SLangInfo> m_languages;
    DWORD m_builtInIndex = 0;
    bool m_loaded = false;
};

} // namespace MLHlpr
