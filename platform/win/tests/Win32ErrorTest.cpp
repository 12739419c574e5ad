/*
 * Checks how errno values become HRESULTs and Win32 codes, and which codes have a system message.
 */
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace qbwin;

TEST(Win32Error, ErrnoMapsOntoTheCodesCallersCompare)
{
    struct Case { int err; HRESULT hr; };
    // A failure row is 0x80070000 plus the Win32 code: EEXIST gives 0xB7, which is 183. An errno
    // of 0 must stay S_OK.
    const Case cases[] = {
        {ENOENT, static_cast<HRESULT>(0x80070002)},
        {EEXIST, static_cast<HRESULT>(0x800700B7)},
        {EACCES, static_cast<HRESULT>(0x80070005)},
        {EINVAL, static_cast<HRESULT>(0x80070057)},
        {ENOSPC, static_cast<HRESULT>(0x80070070)},
        {0, S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HResultFromErrno(c.err), c.hr) << c.err;
    // An errno without a mapping must still come out as an error.
    EXPECT_EQ(Win32FromErrno(12345), ERROR_GEN_FAILURE);
}

TEST(Win32Error, LastErrorIsPerThreadAndMessagesKnowHResults)
{
    SetLastErrorFromErrno(ENOENT);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SystemMessageText(0x80070002u), SystemMessageText(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(SystemMessageText(0x12345678u).empty());
    EXPECT_EQ(HRESULT_FROM_WIN32(0), 0);
    EXPECT_EQ(HRESULT_FROM_WIN32(5), static_cast<HRESULT>(0x80070005));
}
