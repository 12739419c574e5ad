/*
 * Shows a set of property pages either in this dialog, as a tree beside a page stack, or in a
 * separate QWizard; the flags at the time of Create decide which. Pages and flags therefore have
 * to be set before Create. In the sheet, selecting a tree item leads to ShowPage, which asks the
 * page and then switches the stack. In the wizard, QWizard does the moving, and its
 * currentIdChanged signal makes the page active, which in turn calls back into SetWizardButtons.
 * Both ways keep m_active at the page's index, which the help button relies on.
 */
#include "uifw/widgets/dialogs/CRKPropertySheet.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/CPropertyPageTreeNavigatorEx.h"
#include "uifw/widgets/dialogs/CRKPropertyPage.h"
#include "uifw/widgets/dialogs/VQDialogHelp.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace {

// A wizard page holding one of the sheet's pages; Next and Finish follow what the page asked.
class CWizardPageHost : public QWizardPage {
public:
    explicit CWizardPageHost(CRKPropertyPage* page) : m_page(page)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes this host the parent of the page, so from here on the page is deleted
        // with the wizard.
        layout->addWidget(page);
        setTitle(page->GetTitle());
    }

    bool isComplete() const override { return m_complete; }
    CRKPropertyPage* Page() const { return m_page; }

    // Finds the requested page by template id, wherever it was added. With pages 100, 200 and 300
    // under wizard ids 0, 1 and 2, a first page that asks for 300 gets id 2 and skips 200. A
    // template id that no host carries falls back to the order of adding, just as 0 does.
    int nextId() const override
    {
        const UINT next = m_page->GetWizardNextPage();
        if (next == CRKPropertyPage::kNoNextPage)
            return -1;
        if (next != 0 && wizard()) {
            for (int id : wizard()->pageIds()) {
                const auto* host = dynamic_cast<const CWizardPageHost*>(wizard()->page(id));
                if (host && host->Page()->GetTemplateId() == next)
                    return id;
            }
        }
        return QWizardPage::nextId();
    }
    bool validatePage() override { return m_page->OnWizardLeave(true); }
    void cleanupPage() override
    {
        // QWizard calls this on Back and takes no answer, so the page's result is dropped: Back
        // cannot be refused.
        m_page->OnWizardLeave(false);
        QWizardPage::cleanupPage();
    }
    void SetComplete(bool complete)
    {
        // The signal makes QWizard work out its button states anew, so it is sent only on a real
        // change.
        if (complete != m_complete) {
            m_complete = complete;
            emit completeChanged();
        }
    }

private:
    CRKPropertyPage* m_page;
    bool m_complete = true;
};

} // namespace

CRKPropertySheet::CRKPropertySheet(QWidget* parent) : QDialog(parent) {}

void CRKPropertySheet::AddPage(CRKPropertyPage* page)
{
    // Until Create runs the sheet is the parent, so a page is deleted even when the window is
    // never built.
    page->setParent(this);
    page->hide();
    page->SetSheet(this);
    m_pages.push_back(page);
}

CRKPropertyPage* CRKPropertySheet::GetPage(int index) const
{
    // The lower bound matters: m_active is -1 until a page has been active, and the help handlers
    // pass it here.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

void CRKPropertySheet::EnableHelp(bool enable)
{
    if (enable)
        m_flags |= PSH_HASHELP | PSH_WIZARDCONTEXTHELP;
    else
        m_flags &= ~static_cast<DWORD>(PSH_HASHELP | PSH_WIZARDCONTEXTHELP);
}

void CRKPropertySheet::SetWizard97Mode()
{
    m_flags &= ~static_cast<DWORD>(PSH_WIZARD | PSH_WIZARD_LITE | PSH_NOCONTEXTHELP);
    m_flags |= PSH_WIZARD97;
}

void CRKPropertySheet::Create()
{
    if (m_created)
        return;
    // The form is fixed from here on: later changes of the flags or pages no longer alter the
    // window.
    m_created = true;
    if (IsWizard())
        CreateWizard();
    else
        CreateSheet();
}

void CRKPropertySheet::CreateSheet()
{
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(180);
    m_stack = new QStackedWidget(this);
    QList<QString> captions;
    for (CRKPropertyPage* page : m_pages) {
        captions.append(page->GetTitle());
        m_stack->addWidget(page);
    }
    m_pageItems = XTPExt::CPropertyPageTreeNavigatorEx::CreateItems(m_tree, captions);
    // A folder item holds -1, so selecting it leaves the current page on show. The connection is
    // made after the tree is filled and before the first page is selected below, because that
    // selection shows its page through this handler.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int page = item ? item->data(0, XTPExt::CPropertyPageTreeNavigatorEx::kPageRole).toInt() : -1;
        if (page >= 0)
            ShowPage(page);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    if (m_flags & PSH_HASHELP) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        QBUI::SetWidgetId(help, kIdHelp);
        connect(help, &QAbstractButton::clicked, this, [this] {
            if (CRKPropertyPage* page = GetPage(m_active))
                page->Support().ShowHelp();
        });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree, 1);
    body->addWidget(m_stack, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    if (!m_pages.empty())
        SetActivePage(0);
}

void CRKPropertySheet::CreateWizard()
{
    // The wizard is a window of its own under the sheet's parent, since the sheet itself is not
    // shown in this form.
    m_wizard = new QWizard(parentWidget());
    m_wizard->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sheet is not the wizard's parent, so this link is what removes the wizard, and the pages
    // in it, after the sheet is gone.
    connect(this, &QObject::destroyed, m_wizard, &QObject::deleteLater);
    for (CRKPropertyPage* page : m_pages) {
        // AddPage hid the page explicitly, and such a child stays hidden when its parent is shown,
        // so the wizard page would look empty without this. A page stack shows its current page by
        // itself.
        page->show();
        m_wizard->addPage(new CWizardPageHost(page));
    }
    if (!(m_flags & PSH_HASHELP))
        m_wizard->setOption(QWizard::HaveHelpButton, false);
    else
        m_wizard->setOption(QWizard::HaveHelpButton, true);
    connect(m_wizard, &QWizard::helpRequested, this, [this] {
        if (CRKPropertyPage* page = GetPage(m_active))
            page->Support().ShowHelp();
    });
    connect(m_wizard, &QWizard::currentIdChanged, this, [this](int id) {
        const QList<int> ids = m_wizard->pageIds();
        // addPage hands out rising ids and pageIds lists them in that order, so the position of an
        // id equals the index in m_pages. The id -1, for no current page, is not found and is
        // ignored.
        const int index = static_cast<int>(ids.indexOf(id));
        if (index < 0)
            return;
        m_active = index;
        m_pages[static_cast<std::size_t>(index)]->OnSetActive();
    });
}

int CRKPropertySheet::DoModal()
{
    Create();
    return m_wizard ? m_wizard->exec() : exec();
}

bool CRKPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    // Selecting the item reaches ShowPage through the tree's signal. The direct call serves a
    // wizard, which has no tree, and a page whose item went to a later page with the same caption.
    if (m_tree && m_pageItems[static_cast<std::size_t>(index)])
        m_tree->setCurrentItem(m_pageItems[static_cast<std::size_t>(index)]);
    else
        ShowPage(index);
    return true;
}

int CRKPropertySheet::GetActiveIndex() const
{
    return m_active;
}

void CRKPropertySheet::ShowPage(int index)
{
    CRKPropertyPage* page = GetPage(index);
    // A page that refuses leaves both m_active and the stack as they were.
    if (!page || !page->OnSetActive())
        return;
    m_active = index;
    if (m_stack)
        m_stack->setCurrentWidget(page);
}

void CRKPropertySheet::SetWizardButtons(DWORD buttons)
{
    if (!m_wizard)
        return;
    // Completeness has to come first: its signal makes QWizard recompute the buttons, which would
    // undo the explicit states set below. For example, PSWIZB_BACK | PSWIZB_NEXT (0x3) makes the
    // page complete and enables Back and Next but not Finish, while 0 makes it incomplete and
    // disables all three.
    if (auto* host = dynamic_cast<CWizardPageHost*>(m_wizard->currentPage()))
        host->SetComplete((buttons & (PSWIZB_NEXT | PSWIZB_FINISH)) != 0);
    m_wizard->button(QWizard::BackButton)->setEnabled((buttons & PSWIZB_BACK) != 0);
    m_wizard->button(QWizard::NextButton)->setEnabled((buttons & PSWIZB_NEXT) != 0);
    m_wizard->button(QWizard::FinishButton)->setEnabled((buttons & PSWIZB_FINISH) != 0);
}
