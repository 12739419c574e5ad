#pragma once

// The base of the program's property pages: its title is the string of its template id
// (when there is one), F1 opens its help page, and in a wizard it sets the wizard's buttons
// from GetWizardButtons each time it becomes active.

#include "uifw/widgets/dialogs/CDialogSupport.h"

#include <QWidget>

class CRKPropertySheet;

// The wizard buttons a page asks for.
enum : DWORD {
    PSWIZB_BACK = 0x1,
    PSWIZB_NEXT = 0x2,
    PSWIZB_FINISH = 0x4,
    PSWIZB_DISABLEDFINISH = 0x8,
};

class CRKPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CRKPropertyPage(UINT templateId, QWidget* parent = nullptr);

    UINT GetTemplateId() const { return m_support->GetTemplateId(); }
    CDialogSupport& Support() { return *m_support; }
    // The page's title: the template id's string, else empty.
    const QString& GetTitle() const { return m_title; }
    // A title of the page's own (before the sheet is created: the navigator is built from it).
    void SetTitle(const QString& title) { m_title = title; }

    // The sheet calls this when the page becomes the shown one; false refuses. In a wizard
    // the page then sets the wizard's buttons to GetWizardButtons.
    virtual bool OnSetActive();
    // The sheet the page was added to (set by the sheet).
    void SetSheet(CRKPropertySheet* sheet) { m_sheet = sheet; }
    CRKPropertySheet* GetSheet() const { return m_sheet; }

    // In a wizard: the template id of the page Next leads to, 0 for the page added after this
    // one, kNoNextPage for none (the page ends the wizard with Finish, wherever it was
    // added). Asked whenever the wizard needs to know, so it changes nothing.
    static constexpr UINT kNoNextPage = ~0u;
    virtual UINT GetWizardNextPage() const { return 0; }
    // In a wizard: the page is left by Next or Finish (forward) or by Back; false from Next or
    // Finish keeps the page. Back returns to the page shown before.
    virtual bool OnWizardLeave(bool forward)
    {
        (void)forward;
        return true;
    }

protected:
    CRKPropertyPage(UINT templateId, int features, QWidget* parent);
    // PSWIZB_* flags; none unless a page says otherwise.
    virtual DWORD GetWizardButtons() const { return 0; }
    virtual void OnInitDialog() {}
    virtual bool UpdateData(bool) { return true; }
    void showEvent(QShowEvent* event) override;

private:
    CDialogSupport* m_support;
    CRKPropertySheet* m_sheet = nullptr;
    QString m_title;
    bool m_initialised = false;
};

namespace XTPExt {

// A property page that also refreshes its controls at idle time and reloads its texts after
// the UI language changed.
class CXTPPropertyPageEx : public CRKPropertyPage {
    Q_OBJECT
public:
    explicit CXTPPropertyPageEx(UINT templateId, QWidget* parent = nullptr);
};

} // namespace XTPExt
