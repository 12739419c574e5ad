#include "model/access/CVQStrProcDescFromAliasImpl.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

TEST(DescFromAlias, MakesADescriptionFromAnAlias)
{
    struct Case {
        const wchar_t* alias;
        bool replace;
        bool capitalise;
        const wchar_t* description;
    } cases[] = {
        {L"the_lord-of.the rings.avi", true, true, L"the Lord of the Rings"},
        {L"The_Lord-Of.The Rings.avi", true, true, L"The Lord Of The Rings"},
        // A full stop that a blank follows is no extension; it becomes a blank.
        {L"version 1.5 notes", true, true, L"Version 1 5 Notes"},
        {L"backup.d\\data", true, true, L"Backup D\\data"},
        {L"a__b.txt", true, false, L"a  b"},
        {L"  spaced   out_words.mp3", true, true, L"Spaced Out Words"},
        {L"my_file-name.tar.gz", false, false, L"my_file-name.tar"},
        {L"my_file-name.tar.gz", false, true, L"My_file-name.tar"},
        {L"", true, true, L""},
        {L"2001 a space odyssey.mkv", true, true, L"2001 a Space Odyssey"},
        {L"\u00e9t\u00e9 \u00e0 paris.ogg", true, true, L"\u00c9t\u00e9 \u00c0 Paris"},
        {L"THIS is IT.txt", true, true, L"THIS is IT"},
        {L"noextension", true, true, L"Noextension"},
        {L".hidden", true, true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.alias));
        CVQStrProcDescFromAliasImpl proc;
        proc.SetReplaceSeparators(c.replace);
        proc.SetCapitaliseWords(c.capitalise);
        std::wstring text = c.alias;
        EXPECT_EQ(proc.Process(text), S_OK);
        EXPECT_EQ(text, c.description);
    }
}
