/*
 * Lays out the notes window and turns what the user does into handler calls. Toolbar buttons and
 * the combo meet in RunCommand, while text edits, followed links and focus have their own paths.
 * Button states are pulled through update handlers that ask canRun. The editor and the status
 * markup share one space, and ShowNoteEdit keeps exactly one of them unhidden.
 */
#include "views/nav/views/CItemNotesDlg.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"
#include "views/nav/navigation/CISNavigationComboBox.h"
#include "views/nav/views/CDetailToolBar.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace QBUI {

// The base class is built before m_handlers, so its two handlers are copied out while the
// parameter is still whole; the move comes after.
CItemNotesDlg::CItemNotesDlg(SHandlers handlers, QWidget* parent)
    : CDetailViewDlg(kTemplateId, {handlers.themeChanged, handlers.activated}, parent), m_handlers(std::move(handlers))
{

    m_toolBar = new CDetailToolBar(this);
    const auto run = [this](UINT id) { RunCommand(id); };
    for (UINT id : {kCmdNewNote, kCmdDeleteNote, kCmdPreviousNote, kCmdNextNote})
        m_toolBar->AddCommand(id, run);
    m_toolBar->addSeparator();
    for (UINT id : {kCmdNextItem, kCmdPreviousItem})
        m_toolBar->AddCommand(id, run);
    m_combo = m_toolBar->AddNavigationCombo([this] { RunCommand(kCmdNavigationCombo); });

    m_edit = new QPlainTextEdit(this);
    QBUI::SetWidgetId(m_edit, kEditId);
    // Focus normally lands in the editor, not the dialog, so the dialog's own focusInEvent would
    // miss it; eventFilter catches it instead.
    m_edit->installEventFilter(this);
    // textChanged also fires for text set by the program, hence the test of m_settingText.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText && m_handlers.edited)
            m_handlers.edited();
    });

    m_status = new XTPExt::CStaticMarkupCtrl(this);
    QBUI::SetWidgetId(m_status, kStatusId);
    m_status->SetHyperlinkHandler([this](const std::wstring&) {
        if (m_handlers.linkFollowed)
            m_handlers.linkFollowed();
        return true;
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_status, 1);
    // The window starts with the status markup showing, the state that ShowNoteEdit(false) gives.
    m_edit->hide();

    for (UINT id : {kCmdNewNote, kCmdDeleteNote, kCmdPreviousNote, kCmdNextNote, kCmdNextItem, kCmdPreviousItem,
                    kCmdNavigationCombo}) {
        Support().AddUpdateHandler(id, [this](CCmdUI& ui) {
            // Without a canRun handler the command is disabled.
            ui.Enable(m_handlers.canRun && m_handlers.canRun(ui.GetID()));
        });
    }
}

QAction* CItemNotesDlg::CommandAction(UINT id) const { return m_toolBar->CommandAction(id); }

void CItemNotesDlg::RunCommand(UINT id)
{
    if (m_handlers.command)
        m_handlers.command(id);
}

void CItemNotesDlg::SetNoteText(const std::wstring& text)
{
    // setPlainText emits textChanged before it returns, so the flag has to be set around the call;
    // otherwise loading a note would be reported as an edit.
    m_settingText = true;
    m_edit->setPlainText(QString::fromStdWString(text));
    m_settingText = false;
}

std::wstring CItemNotesDlg::GetNoteText() const { return m_edit->toPlainText().toStdWString(); }

void CItemNotesDlg::ShowNoteEdit(bool show)
{
    m_edit->setVisible(show);
    m_status->setVisible(!show);
}

bool CItemNotesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        NotifyActivated();
    // The event is only observed here; passing it on lets the editor still take the focus.
    return CDetailViewDlg::eventFilter(watched, event);
}

} // namespace QBUI
