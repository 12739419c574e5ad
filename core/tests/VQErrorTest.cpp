#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

HRESULT CaughtCode(const std::function<void()>& f, std::wstring* desc = nullptr)
{
    try {
        f();
    } catch (const CVQError& e) {
        if (desc)
            *desc = e.GetDescription();
        return e.GetCode();
    }
    return S_OK;
}

} // namespace

TEST(VQError, ThrowIfFailedCarriesTheLastStoredDescription)
{
    EXPECT_EQ(CaughtCode([] { ThrowIfFailed(S_FALSE); }), S_OK);
    EXPECT_EQ(CaughtCode([] { ThrowIfFailed(S_OK); }), S_OK);

    CVQErrorGlobal::Store(CVQError(static_cast<HRESULT>(0x80070005), L"denied here"));
    std::wstring desc;
    EXPECT_EQ(CaughtCode([] { ThrowIfFailed(E_INVALIDARG); }, &desc), static_cast<HRESULT>(0x80070057));
    EXPECT_EQ(desc, L"denied here");
}

// A handler that only knows std::exception still gets the description, in UTF-8.
TEST(VQError, WhatCarriesTheDescriptionInUtf8)
{
    struct Case { std::wstring description; std::string what; };
    const Case cases[] = {
        {L"", ""},
        {L"Datei \u00f6ffnen: \u65e5\u672c \U0001F600", "Datei \xc3\xb6" "ffnen: \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
        // A byte kept from a non-UTF-8 file name, a lone surrogate: never malformed UTF-8.
        {L"name\xDCE9.txt \xD800", "name\xef\xbf\xbd.txt \xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        try {
            throw CVQError(E_FAIL, c.description);
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.what);
        }
    }

    CVQError err(E_FAIL, L"first");
    err.SetDescription(L"second \u00e9");
    const CVQError copy = err;
    EXPECT_STREQ(copy.what(), "second \xc3\xa9");
    CVQError::FromWin32Code(err, 5);
    EXPECT_STREQ(err.what(), "Access is denied.\r\n");
    const char* text = copy.what();
    err = CVQError(E_FAIL, L"elsewhere");
    EXPECT_STREQ(text, "second \xc3\xa9"); // the copy's text is its own
    // The last-error object hands out whole copies, text included.
    CVQErrorGlobal::Store(copy);
    EXPECT_STREQ(CVQErrorGlobal::Snapshot().what(), "second \xc3\xa9");
    try {
        ThrowIfFailed(E_ACCESSDENIED);
        FAIL() << "expected a throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "second \xc3\xa9");
    }
}

TEST(VQError, CodesFromParts)
{
    struct Case { WORD code; WORD facility; unsigned severity; HRESULT expected; };
    const Case cases[] = {
        {11, 128, 1, static_cast<HRESULT>(0x8080000B)},
        {0x0065, 128, 3, static_cast<HRESULT>(0x80800065)}, // only the low bit of severity counts
        {5, 7, 0, static_cast<HRESULT>(0x00070005)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVQError(c.code, L"", c.facility, c.severity).GetCode(), c.expected);
}

TEST(VQError, VerifyThrowsInternalError)
{
    std::wstring desc;
    EXPECT_EQ(CaughtCode([] { VQVerify(false); }, &desc), E_FAIL);
    EXPECT_EQ(desc, L"Internal error occured.");
    EXPECT_EQ(CaughtCode([] { VQVerifyNotNull(0); }), E_FAIL);
    EXPECT_EQ(CaughtCode([] { VQVerify(true); }), S_OK);
    try {
        VQVerify(false);
    } catch (const CVQError& e) {
        EXPECT_STREQ(e.what(), "Internal error occured.");
    }
}

TEST(VQError, Win32Codes)
{
    CVQError e;
    EXPECT_EQ(CVQError::FromWin32Code(e, 5).GetCode(), static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(e.GetDescription(), L"Access is denied.\r\n");
    EXPECT_EQ(CVQError::FromWin32Code(e, 0).GetCode(), 0);
    EXPECT_EQ(CVQError::FromWin32Code(e, -7).GetCode(), -7);
    EXPECT_THROW(VerifyResourceLoaded(false), CVQRCError);
}

TEST(VQError, ComErrorInfoFallsBackToSystemText)
{
    CVQError e;
    SetThreadErrorInfo(L"parser says no");
    EXPECT_EQ(CVQError::FromCOMErrorInfo(e, E_FAIL).GetDescription(), L"parser says no");
    EXPECT_EQ(CVQError::FromCOMErrorInfo(e, static_cast<HRESULT>(0x80070002)).GetDescription(),
              L"The system cannot find the file specified.\r\n");
    std::wstring desc;
    EXPECT_EQ(CaughtCode([] { ThrowIfFailedWithSysText(static_cast<HRESULT>(0x80070005)); }, &desc),
              static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), desc);
}

TEST(VQError, LastErrorObjectIsSharedSafelyByThreads)
{
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                const std::wstring text(static_cast<size_t>(10 + t), static_cast<wchar_t>(L'a' + t));
                CVQErrorGlobal::Store(CVQError(E_FAIL - t, text));
                const CVQError snap = CVQErrorGlobal::Snapshot();
                // A snapshot is always a whole pair written by one thread.
                const int writer = static_cast<int>(E_FAIL - snap.GetCode());
                ASSERT_EQ(snap.GetDescription(),
                          std::wstring(static_cast<size_t>(10 + writer), static_cast<wchar_t>(L'a' + writer)));
            }
        });
    for (auto& th : threads)
        th.join();
}

namespace {
struct Probe {
    int value = 42;
};
} // namespace

TEST(VQSingleton, DeadReferenceIsDetectedOnceThenRecreated)
{
    EXPECT_EQ(CVQSingletonHolder<Probe>::Instance().value, 42);
    CVQSingletonHolder<Probe>::Destroy();
    try {
        CVQSingletonHolder<Probe>::Instance();
        FAIL() << "expected a dead reference";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Dead Reference Detected");
    }
    EXPECT_EQ(CVQSingletonHolder<Probe>::Instance().value, 42);
}
