#pragma once
// The bases of the pages of the scan-profile editor sheet. Every page edits the one profile
// the sheet was opened on (the caller decides what happens to it when the sheet ends); a
// page reads the profile when it is first shown and writes into it only when the sheet is
// confirmed (OnApply, called for the pages that were shown). The pages of one sheet share a
// context through which one page makes the others read the profile again, and which gives
// the pages' property grids the application's theme.

#include "scan/profiles/CProfile.h"
#include "uifw/widgets/dialogs/CRKPropertyPage.h"

#include <functional>
#include <memory>
#include <vector>

namespace QBUI {
class CPropertyGridWnd;
}

namespace QBUI {

class CAppThemeInfoBase;
class CVQPropPageScanProfileBase;

// The application's current theme, asked when a page makes its grid; null: none.
using ScanProfileThemeFn = std::function<CAppThemeInfoBase*()>;

// The pages of one editor sheet, in the order they were made (each page adds itself).
class CVQPropPageScanProfileContext {
public:
    void AddPage(CVQPropPageScanProfileBase* page) { m_pages.push_back(page); }
    const std::vector<CVQPropPageScanProfileBase*>& GetPages() const { return m_pages; }
    // ReloadFromProfile on every page but that one, in page order.
    void ReloadPagesExcept(const CVQPropPageScanProfileBase* page) const;

    void SetTheme(ScanProfileThemeFn theme) { m_theme = std::move(theme); }
    // The theme the pages' grids take; null without one.
    CAppThemeInfoBase* GetTheme() const { return m_theme ? m_theme() : nullptr; }

private:
    std::vector<CVQPropPageScanProfileBase*> m_pages;
    ScanProfileThemeFn m_theme;
};

using CVQPropPageScanProfileContextPtr = std::shared_ptr<CVQPropPageScanProfileContext>;

class CVQPropPageScanProfileBase : public XTPExt::CXTPPropertyPageEx {
    Q_OBJECT
public:
    CVQPropPageScanProfileBase(UINT templateId, std::shared_ptr<VQScan::CProfile> profile,
                               CVQPropPageScanProfileContextPtr context);

    const std::shared_ptr<VQScan::CProfile>& GetProfile() const { return m_profile; }
    const CVQPropPageScanProfileContextPtr& GetContext() const { return m_context; }
    // Whether the page was shown (its controls were read from the profile).
    bool IsInitialised() const { return m_initialised; }

    // Reads the page's controls from the profile again after another page replaced its
    // lists; a page that was never shown leaves its controls alone.
    virtual void ReloadFromProfile() = 0;
    // The sheet was confirmed: the page writes into the profile. False keeps the sheet open
    // on the page.
    virtual bool OnApply() { return true; }

protected:
    // The shared start of every page: control texts, the page's text, then OnInitPage.
    void OnInitDialog() final;
    virtual void OnInitPage() {}
    // The page's property grid in the place of its placeholder control, styled by the
    // context's theme.
    QBUI::CPropertyGridWnd* CreatePropertyGridOverPlaceholder();

private:
    std::shared_ptr<VQScan::CProfile> m_profile;
    CVQPropPageScanProfileContextPtr m_context;
    bool m_initialised = false;
};

// The page of one configurable core object; its title in the sheet's navigator is string
// 1556 followed by the object's display name.
class CVQCOConfigUIBaseImpl : public CVQPropPageScanProfileBase {
    Q_OBJECT
public:
    CVQCOConfigUIBaseImpl(UINT templateId, const std::wstring& displayName, std::shared_ptr<VQScan::CProfile> profile,
                          CVQPropPageScanProfileContextPtr context);

    void ReloadFromProfile() override {}
};

// The page's text (its window title) becomes the string of its template id when there is one.
void SetPageTextFromTemplateString(CRKPropertyPage& page);

} // namespace QBUI
