#pragma once
// The update check over HTTP: one GET of "<base>?pcode=<code>&pver=<version>&updver=1"
// (code and version percent-encoded), the reply read whole (at most kMaxUpdateReplyBytes)
// and decoded from the ANSI code page. The base address is the build setting
// QB_UPDATE_CHECK_URL (an http or https address); without one nothing is sent and Check
// answers VQ_E_UPDATE_CHECK_NOT_SET. A reply with an HTTP status other than 200 is a failed
// check. Runs on the caller's thread and touches no shared state.

#include "services/update/CSystemI.h"

namespace RKSoftUpdate {

inline constexpr std::size_t kMaxUpdateReplyBytes = 64 * 1024;
// The program was built without an update-check address.
inline constexpr HRESULT VQ_E_UPDATE_CHECK_NOT_SET = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);

class CSystemImpl : public CSystemI {
public:
    // The base address of the build.
    CSystemImpl();
    explicit CSystemImpl(std::wstring baseAddress) : m_baseAddress(std::move(baseAddress)) {}

    // Every failure leaves its reason in the last-error object.
    HRESULT Check(const std::wstring& productCode, const std::wstring& version, DWORD unused,
                  CUpdateInfoPtr& info) override;

    // The address a check asks for.
    std::wstring MakeRequestAddress(const std::wstring& productCode, const std::wstring& version) const;

private:
    HRESULT SendRequest(const std::wstring& address, std::wstring& reply);

    std::wstring m_baseAddress;
};

} // namespace RKSoftUpdate
