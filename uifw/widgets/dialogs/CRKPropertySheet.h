#pragma once

// The base of the program's property sheets: its pages shown one at a time beside a tree of
// their captions (CPropertyPageTreeNavigatorEx), or, as a wizard, one after the other in a
// QWizard whose Back, Next and Finish buttons each page sets when it becomes active.

#include "platform/win/WinTypes.h"

#include <QDialog>

#include <vector>

class CRKPropertyPage;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWizard;

// Sheet header flags.
enum : DWORD {
    PSH_WIZARD = 0x00000020,
    PSH_HASHELP = 0x00000200,
    PSH_WIZARDCONTEXTHELP = 0x00001000,
    PSH_WIZARD97 = 0x00002000,
    PSH_WIZARD_LITE = 0x00400000,
    PSH_NOCONTEXTHELP = 0x02000000,
};

class CRKPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CRKPropertySheet(QWidget* parent = nullptr);

    // The sheet takes the page (and deletes it with itself).
    void AddPage(CRKPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CRKPropertyPage* GetPage(int index) const;

    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    // True adds PSH_HASHELP and PSH_WIZARDCONTEXTHELP, false removes both.
    void EnableHelp(bool enable);
    // Makes the sheet a wizard of the newer kind.
    void SetWizard97Mode();
    bool IsWizard() const { return (m_flags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }

    // Builds the window for the flags (once): the navigator and the pages in this dialog,
    // or the wizard (GetWizard) holding the pages.
    void Create();
    QWizard* GetWizard() const { return m_wizard; }
    QTreeWidget* GetNavigator() const { return m_tree; }
    // Runs the sheet or the wizard modally; answers its result.
    int DoModal();

    bool SetActivePage(int index);
    int GetActiveIndex() const;
    // The wizard's buttons (PSWIZB_* flags) for the page that is active.
    void SetWizardButtons(DWORD buttons);

private:
    void CreateSheet();
    void CreateWizard();
    void ShowPage(int index);

    std::vector<CRKPropertyPage*> m_pages;
    std::vector<QTreeWidgetItem*> m_pageItems;
    DWORD m_flags = 0;
    bool m_created = false;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWizard* m_wizard = nullptr;
    int m_active = -1;
};
