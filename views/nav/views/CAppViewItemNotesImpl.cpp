/*
 * Shows the notes of the current item one at a time in an edit control and lets the user add,
 * delete and step through them. The model holds the current item, its notes and the modified flag;
 * the view holds m_note and m_noteIndex, the note on screen and its position. User actions arrive
 * through weakly bound window handlers, changes made elsewhere through Update. Moving to another
 * note or item keeps one order: save the typed text, replace m_note, then show it, because saving
 * later would write the text into the wrong note. m_busy marks such work so that messages it
 * causes do not start it again.
 */
#include "views/nav/views/CAppViewItemNotesImpl.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"
#include "views/nav/navigation/CISNavigationComboBox.h"
#include "views/nav/views/CDetailToolBar.h"
#include "views/nav/views/CItemNotesDlg.h"
#include "views/nav/views/DetailViewCalls.h"

#include <QMainWindow>
#include <QPlainTextEdit>

#include <algorithm>

namespace QBUI {

namespace {

// Sets the flag for the scope: the model's messages about the view's own changes are not
// handled a second time. Cleared also when a change throws.
class CBusyScope {
public:
    // The earlier value is kept and restored, so the end of an inner scope does not clear the flag
    // while an outer one still runs.
    explicit CBusyScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~CBusyScope() { m_flag = m_was; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// The search resumes behind the inserted text, so it is never matched again: in "a\nb" the line
// feed at 1 becomes "\r\n" and the search goes on at 3. The searched text must not be empty, as it
// would match at every position.
std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The application's notes model, found by its type.
std::shared_ptr<CVQAppModelItemNotesImpl> FindNotesModel()
{
    for (const CVQAppModelPtr& model : GetAppModels()) {
        // The first model with this type decides: when the cast fails the result is null and later
        // models are not tried.
        if (model && model->GetTypeGUID() == GUID_AppModelItemNotes)
            return std::dynamic_pointer_cast<CVQAppModelItemNotesImpl>(model);
    }
    return nullptr;
}

} // namespace

CAppViewItemNotesImpl::CAppViewItemNotesImpl(int viewId, SDetailViewEnv env)
    : CDetailViewBaseImpl(viewId, kIconId, std::move(env))
{
}

// Detaches from the model while the view's members still exist.
CAppViewItemNotesImpl::~CAppViewItemNotesImpl() { SetModel(nullptr); }

CItemNotesDlg* CAppViewItemNotesImpl::GetDialog() const { return m_dialog.data(); }

bool CAppViewItemNotesImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CLSID_AppViewItemNotes)
        return Answer<CAppViewItemNotesImpl>(out);
    return CDetailViewBaseImpl::QueryInterface(iid, out);
}

QWidget* CAppViewItemNotesImpl::CreateViewWidget(QWidget* parent)
{
    // The window's handlers reach the view only while it lives.
    const std::weak_ptr<CVQAppViewBaseImpl> weak = weak_from_this();
    using View = CAppViewItemNotesImpl;
    CItemNotesDlg::SHandlers handlers;
    handlers.command = ViewCall(weak, &View::OnCommand);
    handlers.canRun = ViewCall(weak, &View::CanRunCommand);
    handlers.edited = ViewCall(weak, &View::OnEdited);
    // The link runs the same path as the command, with its CanRunCommand check. The handler is
    // copied here, so handlers.command must be set before this line.
    handlers.linkFollowed = [command = handlers.command] { command(CItemNotesDlg::kCmdNewNote); };
    handlers.themeChanged = ViewCall(weak, &CDetailViewBaseImpl::ApplyTheme);
    handlers.activated = ViewCall(weak, &CDetailViewBaseImpl::Activate);
    m_dialog = new CItemNotesDlg(std::move(handlers), parent);
    UpdateNotesLayout();
    return m_dialog.data();
}

void CAppViewItemNotesImpl::OnCreated()
{
    m_model = FindNotesModel();
    VQVerifyNotNull(m_model.get());
    SetModel(m_model);
    BindWindow(GetWnd());
}

std::wstring CAppViewItemNotesImpl::GetTitle()
{
    std::wstring title;
    try {
        title = LoadResStringOrThrow(kTitle);
        if (!IsInitialised() || !m_model)
            return title;
        if (!m_model->HasCurrentIS())
            return title + LoadResStringOrThrow(kTitleNoItem);
        const std::size_t count = m_model->GetNoteCount();
        if (count == 0)
            return title + LoadResStringOrThrow(kTitleNoNotes);
        // The index counts from zero: the first of three notes gives the numbers 1 and 3.
        return title + FormatStringID2(kTitleNoteOf, std::to_wstring(m_noteIndex + 1), std::to_wstring(count));
    } catch (const CVQError&) {
        // A string that cannot be loaded costs only the part being added; the title is empty only
        // when its base text fails.
        return title;
    }
}

CISNavigationComboBox* CAppViewItemNotesImpl::NavigationComboOfWindow() const
{
    return m_dialog ? &m_dialog->NavigationCombo() : nullptr;
}

QWidget* CAppViewItemNotesImpl::ToolBarOfWindow() const { return m_dialog ? &m_dialog->ToolBar() : nullptr; }

void CAppViewItemNotesImpl::UpdateWindowControls()
{
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

// The shown item is the model's current one, with no copy kept in the view; on false the key is
// left untouched.
bool CAppViewItemNotesImpl::GetShownItem(SISKey& key) const
{
    if (!m_model || !m_model->HasCurrentIS())
        return false;
    key = m_model->GetCurrentISRef();
    return true;
}

// The model's 5005 saves the shown note to its item and shows the new one.
void CAppViewItemNotesImpl::ShowItem(const SISKey& key) { m_model->SetCurrentIS(key); }

void CAppViewItemNotesImpl::OnInitialise()
{
    VQVerifyNotNull(m_model.get());
    if (HasNotes())
        SelectNote(0);
    // Called without notes too, so that the text, the title and the status fit an empty item.
    ShowCurrentNote();
}

void CAppViewItemNotesImpl::OnRelease()
{
    // The note goes first, since the layout update decides by m_note whether the edit control is
    // shown.
    m_note.reset();
    UpdateNotesLayout();
}

void CAppViewItemNotesImpl::OnBeforeSave()
{
    CBusyScope busy(m_busy);
    SaveCurrentNote();
}

void CAppViewItemNotesImpl::Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI* message)
{
    // The view changes the model through calls that send no hint of their own: its own
    // changes are told apart by the busy flag.
    if (!message || !IsInitialised())
        return;
    RunHandlerGuarded(L"CAppViewItemNotesImpl::Update", [&] {
        switch (message->GetKind()) {
        case kMsgISChanged:
            // Runs for the view's own changes as well; OnNotesChanged checks the busy flag itself.
            RefreshNavigation(message);
            OnNotesChanged();
            break;
        case kMsgISChangeSelection:
            // ShowItem does not set the flag, so an item it makes current is handled here like one
            // chosen elsewhere.
            if (!m_busy)
                OnCurrentItemChanged();
            break;
        case kMsgCurrentISColChange:
            ResetNavigation();
            break;
        default:
            break;
        }
    });
}

bool CAppViewItemNotesImpl::HasNotes() const
{
    return m_model && m_model->HasCurrentIS() && m_model->GetNoteCount() > 0;
}

bool CAppViewItemNotesImpl::CanRunCommand(UINT id) const
{
    if (!IsInitialised())
        return false;
    switch (id) {
    case CItemNotesDlg::kCmdNewNote:
        return m_model->HasCurrentIS();
    case CItemNotesDlg::kCmdDeleteNote:
        return HasNotes();
    case CItemNotesDlg::kCmdNextNote:
        // With three notes, index 1 gives 2 < 3 and the command runs; index 2 gives 3 < 3 and it
        // does not.
        return HasNotes() && m_noteIndex + 1 < m_model->GetNoteCount();
    case CItemNotesDlg::kCmdPreviousNote:
        return HasNotes() && m_noteIndex != 0;
    case CItemNotesDlg::kCmdNextItem:
    case CItemNotesDlg::kCmdPreviousItem:
        return CanRunNavigationCommand(id);
    case CItemNotesDlg::kCmdNavigationCombo:
        return true;
    default:
        return false;
    }
}

void CAppViewItemNotesImpl::OnCommand(UINT id)
{
    // Checked here again because a followed link calls this directly, without a control whose
    // state was updated first.
    if (!CanRunCommand(id))
        return;
    // A failure leaves the view as it was, and the user is told why.
    RunUserActionGuarded(L"CAppViewItemNotesImpl::OnCommand", [&] {
        switch (id) {
        case CItemNotesDlg::kCmdNewNote:
            NewNote();
            break;
        case CItemNotesDlg::kCmdDeleteNote:
            DeleteNote();
            break;
        case CItemNotesDlg::kCmdNextNote:
            StepNote(m_noteIndex + 1);
            break;
        case CItemNotesDlg::kCmdPreviousNote:
            // CanRunCommand has ruled out index 0, where the unsigned subtraction would wrap to a
            // huge number.
            StepNote(m_noteIndex - 1);
            break;
        default:
            RunNavigationCommand(id);
            break;
        }
    });
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

void CAppViewItemNotesImpl::OnEdited()
{
    // Only sets the mark; the text stays in the edit control until SaveCurrentNote reads it.
    if (IsInitialised() && m_model)
        m_model->SetModified();
}

void CAppViewItemNotesImpl::NewNote()
{
    CBusyScope busy(m_busy);
    SaveCurrentNote();
    CVQISNotePtr added;
    // The new note is taken to be the last: after adding to two notes, the count is 3 and index 2
    // is selected. When nothing is added, the old note stays selected and is shown again.
    if (m_model->AddNote(added))
        SelectNote(m_model->GetNoteCount() - 1);
    ShowCurrentNote();
    if (m_dialog && m_note)
        m_dialog->Edit().setFocus();
}

void CAppViewItemNotesImpl::DeleteNote()
{
    // HasNotes can hold while SelectNote got no note from the model, so the pointer is verified
    // separately.
    VQVerifyNotNull(m_note.get());
    CBusyScope busy(m_busy);
    // What was typed into the note goes with it.
    if (!m_model->DeleteNote(m_note))
        return;
    m_note.reset();
    // The note that followed moves into the freed position and is shown next. Deleting the last of
    // three leaves index 2 and count 2, so min(2, 1) selects index 1. HasNotes keeps the count
    // above zero, without which the subtraction would wrap.
    if (HasNotes())
        SelectNote(std::min(m_noteIndex, m_model->GetNoteCount() - 1));
    ShowCurrentNote();
}

// The index must be below the note count; OnCommand ensures this through CanRunCommand.
void CAppViewItemNotesImpl::StepNote(std::size_t index)
{
    CBusyScope busy(m_busy);
    SaveCurrentNote();
    SelectNote(index);
    ShowCurrentNote();
}

void CAppViewItemNotesImpl::OnNotesChanged()
{
    // The method that set the flag selects and shows the note itself once its change is done.
    if (m_busy)
        return;
    CBusyScope busy(m_busy);
    // Typed text is written before the note is dropped: a change elsewhere (a rename, a
    // note added by another view) must not throw it away.
    SaveCurrentNote();
    m_note.reset();
    // The position is kept, not the note: when an earlier note was removed elsewhere, the one now
    // at this index is shown.
    if (HasNotes())
        SelectNote(std::min(m_noteIndex, m_model->GetNoteCount() - 1));
    ShowCurrentNote();
}

void CAppViewItemNotesImpl::OnCurrentItemChanged()
{
    CBusyScope busy(m_busy);
    // The shown note still belongs to the previous item: it is saved there.
    SaveCurrentNote();
    m_note.reset();
    if (HasNotes())
        SelectNote(0);
    // The item may have been changed from outside the navigation, so its position is brought in
    // line. The busy flag is still set, which keeps a selection message caused by this from being
    // handled again.
    if (GetNavigation() && m_model->HasCurrentIS())
        GetNavigation()->SyncToItem(m_model->GetCurrentISRef());
    ShowCurrentNote();
}

void CAppViewItemNotesImpl::SaveCurrentNote()
{
    // Without the modified check, each step from note to note would write unchanged text back to
    // the model.
    if (!m_note || !m_dialog || !m_model || !m_model->IsModified())
        return;
    RunUserActionGuarded(L"CAppViewItemNotesImpl::SaveCurrentNote", [&] {
        // Notes are stored with line feeds only.
        m_note->SetText(ReplaceAll(m_dialog->GetNoteText(), L"\r\n", L"\n"));
        m_model->SaveNote(m_note);
    });
}

// Does not save, so callers store typed text first. The index is kept even when the model has no
// note there; m_note is then null and an empty text is shown.
void CAppViewItemNotesImpl::SelectNote(std::size_t index)
{
    m_noteIndex = index;
    m_note.reset();
    CVQISNotePtr note;
    if (m_model->GetNoteAt(index, note))
        m_note = std::move(note);
}

// Ends each change of note. Callers set m_note and m_noteIndex beforehand, because the text comes
// from the one and the title's number from the other.
void CAppViewItemNotesImpl::ShowCurrentNote()
{
    if (!IsInitialised() || !m_dialog)
        return;
    // Nothing of a note that went stays in the (hidden) edit control.
    m_dialog->SetNoteText(HasNotes() && m_note ? ReplaceAll(m_note->GetText(), L"\r\n", L"\n") : std::wstring());
    // The container shows the new title.
    if (const std::shared_ptr<RKUIMFC::CAppViewManager> manager = Env().viewManager.lock()) {
        std::size_t index = 0;
        if (manager->FindViewIndex(GetId(), index))
            manager->UpdateView(index);
    }
    UpdateNotesLayout();
}

void CAppViewItemNotesImpl::UpdateNotesLayout()
{
    if (!m_dialog)
        return;
    // All three are needed: notes may exist before the view is initialised, or without one being
    // selected.
    m_dialog->ShowNoteEdit(IsInitialised() && HasNotes() && m_note);
    UpdateNotesStatusText();
    m_dialog->Support().UpdateDialogControls();
}

void CAppViewItemNotesImpl::UpdateNotesStatusText()
{
    if (!m_dialog)
        return;
    std::wstring first;
    std::wstring second;
    if (CAppThemeInfoBase* theme = GetDetailViewTheme(Env())) {
        theme->GetMarkupColors(&first, &second, nullptr);
    } else {
        // Without a theme the window's own palette supplies the colours, as names in the form
        // "#ffffff" for white.
        first = m_dialog->palette().color(QPalette::Window).name().toStdWString();
        second = m_dialog->palette().color(QPalette::WindowText).name().toStdWString();
    }
    const bool hasItem = IsInitialised() && m_model && m_model->HasCurrentIS();
    try {
        m_dialog->Status().SetMarkupText(FormatStringID2(hasItem ? kStatusNoNotes : kStatusNoItem, first, second));
    } catch (const CVQError&) {
        // An empty status is better than one left over from the previous item.
        m_dialog->Status().SetMarkupText(std::wstring());
    }
}

// The colours are written into the markup itself, so a new theme shows only when the text is built
// again.
void CAppViewItemNotesImpl::OnThemeApplied(CAppThemeInfoBase*) { UpdateNotesStatusText(); }

} // namespace QBUI
