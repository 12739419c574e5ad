/*
 * Checks how CVQError builds its code and text, and how a thread's last error travels from
 * CVQErrorGlobal::Store to the exception that ThrowIfFailed raises. The stored error is state
 * shared by calls on one thread, so each test stores what it needs before throwing. The last test
 * covers the singleton holder's behaviour after destruction.
 */
#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace {

// Runs f and turns a thrown CVQError into its code; S_OK means nothing was thrown. desc is written
// only on a throw, so a caller's preset text shows that none happened. Exceptions of other types
// pass through.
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

// The thread's last description goes with a failure of the same code only; any other
// failure carries the system's text of its own code.
TEST(VQError, ThrowIfFailedCarriesTheDescriptionStoredUnderItsCode)
{
    // S_FALSE is 1, a success code, so it must not throw although it differs from S_OK.
    EXPECT_EQ(CaughtCode([] { ThrowIfFailed(S_FALSE); }), S_OK);
    EXPECT_EQ(CaughtCode([] { ThrowIfFailed(S_OK); }), S_OK);

    // The stored text is used when the codes agree and it is not empty. The second case stores
    // 0x80070005 but throws E_INVALIDARG, so the system's text appears; the third has equal codes
    // but an empty text, with the same fallback.
    struct Case { HRESULT stored; std::wstring storedText; HRESULT thrown; std::wstring expected; };
    const Case cases[] = {
        {static_cast<HRESULT>(0x80070005), L"denied here", static_cast<HRESULT>(0x80070005), L"denied here"},
        {static_cast<HRESULT>(0x80070005), L"denied here", E_INVALIDARG, L"The parameter is incorrect.\r\n"},
        {static_cast<HRESULT>(0x80070002), L"", static_cast<HRESULT>(0x80070002),
         L"The system cannot find the file specified.\r\n"},
        {E_FAIL, L"somewhere else", static_cast<HRESULT>(0x80840001), L""}, // no system text
    };
    for (const auto& c : cases) {
        CVQErrorGlobal::Store(CVQError(c.stored, c.storedText));
        std::wstring desc = L"untouched";
        EXPECT_EQ(CaughtCode([&c] { ThrowIfFailed(c.thrown); }, &desc), c.thrown);
        EXPECT_EQ(desc, c.expected) << std::hex << c.thrown;
    }
}

// Two threads fail at once with different codes: each failure carries its own thread's text.
TEST(VQError, LastErrorIsKeptPerThread)
{
    const HRESULT codes[] = {static_cast<HRESULT>(0x80840011), static_cast<HRESULT>(0x80840022)};
    std::vector<std::wstring> seen(2);
    // Without this meeting point one thread could finish before the other stores, and a shared
    // last error would go unnoticed.
    std::latch stored(2);
    {
        // The threads join when this inner scope ends, so seen is complete before it is read. Each
        // thread writes its own element, hence no lock.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                CVQErrorGlobal::Store(CVQError(codes[t], L"text of thread " + std::to_wstring(t)));
                stored.arrive_and_wait(); // both have stored before either throws
                try {
                    ThrowIfFailed(codes[t]);
                } catch (const CVQError& e) {
                    seen[static_cast<size_t>(t)] = e.GetDescription();
                }
            });
    }
    EXPECT_EQ(seen[0], L"text of thread 0");
    EXPECT_EQ(seen[1], L"text of thread 1");
    // Nothing stored here reaches this thread from the others.
    CVQErrorGlobal::Store(CVQError(E_FAIL, L"main"));
    // A new thread starts with S_OK even though this one has just stored E_FAIL.
    std::jthread([] { EXPECT_EQ(CVQErrorGlobal::Snapshot().GetCode(), S_OK); }).join();
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"main");
}

// A handler that only knows std::exception still gets the description, in UTF-8.
TEST(VQError, WhatCarriesTheDescriptionInUtf8)
{
    struct Case { std::wstring description; std::string what; };
    // The expected bytes are split after \xb6 because a hex escape takes every hex digit that
    // follows and would swallow the two letters f. In the last case each lone surrogate becomes EF
    // BF BD, the UTF-8 form of U+FFFD.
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
    // what() has to follow a later change of the description, and the copy made next must carry
    // the new text.
    err.SetDescription(L"second \u00e9");
    const CVQError copy = err;
    EXPECT_STREQ(copy.what(), "second \xc3\xa9");
    CVQError::FromWin32Code(err, 5);
    EXPECT_STREQ(err.what(), "Access is denied.\r\n");
    // This pointer belongs to copy, so assigning a new error to err must leave it valid.
    const char* text = copy.what();
    err = CVQError(E_FAIL, L"elsewhere");
    EXPECT_STREQ(text, "second \xc3\xa9"); // the copy's text is its own
    // The last-error object hands out whole copies, text included.
    CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, copy.GetDescription()));
    EXPECT_STREQ(CVQErrorGlobal::Snapshot().what(), "second \xc3\xa9");
    try {
        // The code equals the one stored above, so the exception carries the stored text and not
        // the system's.
        ThrowIfFailed(E_ACCESSDENIED);
        FAIL() << "expected a throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "second \xc3\xa9");
    }
}

TEST(VQError, CodesFromParts)
{
    // The parts combine as severity bit 31, facility from bit 16 and code in the low word: 1, 128
    // and 11 give 0x8080000B. Severity 3 is cut to 1; severity 0 leaves a success code.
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
    // A positive code gets facility 7 and the failure bit: 5 becomes 0x80070005. Zero and negative
    // values are taken as finished results and pass unchanged.
    EXPECT_EQ(CVQError::FromWin32Code(e, 5).GetCode(), static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(e.GetDescription(), L"Access is denied.\r\n");
    EXPECT_EQ(CVQError::FromWin32Code(e, 0).GetCode(), 0);
    EXPECT_EQ(CVQError::FromWin32Code(e, -7).GetCode(), -7);
    EXPECT_THROW(VerifyResourceLoaded(false), CVQRCError);
}

TEST(VQError, ComErrorInfoFallsBackToSystemText)
{
    CVQError e;
    // The first call uses this text. No new text is set before the second call, which therefore
    // falls back to the system's message for its code.
    SetThreadErrorInfo(L"parser says no");
    EXPECT_EQ(CVQError::FromCOMErrorInfo(e, E_FAIL).GetDescription(), L"parser says no");
    EXPECT_EQ(CVQError::FromCOMErrorInfo(e, static_cast<HRESULT>(0x80070002)).GetDescription(),
              L"The system cannot find the file specified.\r\n");
    std::wstring desc;
    EXPECT_EQ(CaughtCode([] { ThrowIfFailedWithSysText(static_cast<HRESULT>(0x80070005)); }, &desc),
              static_cast<HRESULT>(0x80070005));
    // The throwing function also leaves its description as the thread's last error.
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), desc);
}

namespace {
// A type used by this test alone, so its holder's state is not shared with other tests.
struct Probe {
    int value = 42;
};
} // namespace

TEST(VQSingleton, DeadReferenceIsDetectedOnceThenRecreated)
{
    EXPECT_EQ(CVQSingletonHolder<Probe>::Instance().value, 42);
    CVQSingletonHolder<Probe>::Destroy();
    try {
        // The first access after Destroy throws and thereby uses up the dead state; the next
        // access builds a new object, again with 42.
        CVQSingletonHolder<Probe>::Instance();
        FAIL() << "expected a dead reference";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Dead Reference Detected");
    }
    EXPECT_EQ(CVQSingletonHolder<Probe>::Instance().value, 42);
}
