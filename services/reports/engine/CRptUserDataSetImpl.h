#pragma once
// The engine's user data set: its rows come from the one events object connected to it.
// Without a connection it has no rows.

#include "services/reports/engine/CRptDataSetI.h"
#include "services/reports/engine/CRptUserDataSetI.h"

#include <memory>

namespace ISReport {

class CRptUserDataSetImpl : public CRptUserDataSetI,
                            public CRptDataSetI,
                            public std::enable_shared_from_this<CRptUserDataSetImpl> {
public:
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    HRESULT SetUserName(const std::wstring& name) override;
    HRESULT Advise(const CRptUserDataSetEventsPtr& events, DWORD& cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    bool IsConnected() const { return static_cast<bool>(m_events); }

    const std::wstring& GetUserName() const override { return m_name; }
    HRESULT First() override;
    HRESULT Next() override;
    HRESULT Prior() override;
    bool Eof() override;
    HRESULT GetValue(const std::wstring& fieldName, VARIANT& value) override;

private:
    std::wstring m_name;
    CRptUserDataSetEventsPtr m_events;
    DWORD m_cookie = 0;
    DWORD m_lastCookie = 0;
    VARIANT m_fieldName; // reused: one text buffer for every value asked
};

} // namespace ISReport
