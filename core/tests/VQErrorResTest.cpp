/*
 * Fills CVQError objects from string resources and checks code and text. Before each test the
 * fixture writes small string tables to a temporary folder and loads them, so ids 9001 to 9003
 * exist and 9999 does not.
 */
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

class ErrorFromResourcesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.Write("strings-common.xml", "<strings/>");
        m_dir.Write("strings-1033.xml", "<strings>"
                                        "<string id=\"9001\">The catalogue is damaged.</string>"
                                        "<string id=\"9002\">Cannot open \"%1\".</string>"
                                        "<string id=\"9003\">%1 and %2</string>"
                                        "</strings>");
        // The folder must be set before loading, because the tables are looked up there.
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }
    ScopedTempDir m_dir;
};

TEST_F(ErrorFromResourcesTest, FromStringID)
{
    CVQError err;
    EXPECT_EQ(&CVQError::FromStringID(err, E_ACCESSDENIED, 9001), &err);
    EXPECT_EQ(err.GetCode(), E_ACCESSDENIED);
    EXPECT_EQ(err.GetDescription(), L"The catalogue is damaged.");

    // An unknown id throws before the target is changed, so the old code and text survive.
    CVQError untouched(E_FAIL, L"before");
    EXPECT_THROW(CVQError::FromStringID(untouched, E_INVALIDARG, 9999), CVQRCError);
    EXPECT_EQ(untouched.GetCode(), E_FAIL);
    EXPECT_EQ(untouched.GetDescription(), L"before");
}

TEST_F(ErrorFromResourcesTest, FromFormatID)
{
    CVQError err;
    // Severity 1 sets the top bit, the facility goes into the upper word and 11 is 0x0B, giving
    // 0x8080000B.
    CVQError::FromFormatID(err, 11, 9002, L"a.vqdb", VQ_FACILITY, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(err.GetCode()), 0x8080000Bu);
    EXPECT_EQ(err.GetDescription(), L"Cannot open \"a.vqdb\".");

    // Severity keeps its low bit only; an insert that cannot be applied leaves no text.
    CVQError::FromFormatID(err, 0x65, 9003, L"x", 0x86, 2);
    // Severity 2 has a zero low bit, so the top bit stays clear. String 9003 needs two inserts but
    // gets one.
    EXPECT_EQ(static_cast<std::uint32_t>(err.GetCode()), 0x00860065u);
    EXPECT_EQ(err.GetDescription(), L"");

    EXPECT_THROW(CVQError::FromFormatID(err, 1, 9999, L"x", VQ_FACILITY, 1), CVQRCError);
}
