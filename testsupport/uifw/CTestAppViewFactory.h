#pragma once
// Creates CTestAppView objects, each with its own CTestWnd, and keeps them for the test.

#include "testsupport/uifw/CTestAppView.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/views/CAppViewFactoryI.h"

#include <map>
#include <memory>
#include <optional>

class CTestAppViewFactory : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;

    // Every view made from now on reads and writes value as its own bytes.
    void SetStateValue(DWORD value) { m_stateValue = value; }
    void SetFailing(bool failing) { m_failing = failing; }
    // The views made so far, by id (also those closed since).
    std::shared_ptr<CTestAppView> View(int viewId) const;
    CHostWndI* GetLastParent() const { return m_lastParent; }
    int GetCreatedCount() const { return m_createdCount; }

private:
    std::map<int, std::shared_ptr<CTestAppView>> m_views;
    std::map<int, std::shared_ptr<CTestWnd>> m_windows;  // kept so closed views keep theirs
    std::optional<DWORD> m_stateValue;
    bool m_failing = false;
    CHostWndI* m_lastParent = nullptr;
    int m_createdCount = 0;
};
