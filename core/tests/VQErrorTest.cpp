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
        EXPECT_STRNE(e.what(), "Internal error occured.");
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
    std::vector<std::thread> threads;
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
