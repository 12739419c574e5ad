#pragma once
// The notes view (kind 6): one note of the current item of the notes model at a time, in an
// edit control under a toolbar that adds, deletes and steps through the item's notes and
// navigates the items around it. Typing only marks the model modified; the shown note is
// written back when the user leaves it (another note, a new note, another item), when the
// model reports a change of the notes while it is being edited, and before the catalogue is
// saved. An item without notes, or no item, shows a markup text instead (1394 with a link
// that makes the first note, 1395 without an item).
//
// GUI thread only.

#include "app/models/CVQAppModelItemNotesImpl.h"
#include "uifw/mvc/CMFCViewport.h"
#include "views/nav/views/CDetailViewBaseImpl.h"

#include <QPointer>

#include <memory>

namespace QBUI {

class CItemNotesDlg;

// {925CF855-2C06-4F12-81EB-198C707EB2F9}
inline constexpr GUID CLSID_AppViewItemNotes =
    qbwin::MakeGuid(0x925CF855, 0x2C06, 0x4F12, {0x81, 0xEB, 0x19, 0x8C, 0x70, 0x7E, 0xB2, 0xF9});

class CAppViewItemNotesImpl : public CDetailViewBaseImpl, public RKMVC::CMFCViewport {
public:
    static constexpr int kIconId = 146;
    static constexpr UINT kTitle = 1396;
    static constexpr UINT kTitleNoItem = 1397;
    static constexpr UINT kTitleNoNotes = 1398;
    static constexpr UINT kTitleNoteOf = 1399;
    static constexpr UINT kStatusNoNotes = 1394;
    static constexpr UINT kStatusNoItem = 1395;

    CAppViewItemNotesImpl(int viewId, SDetailViewEnv env);
    ~CAppViewItemNotesImpl() override;

    // The framework view, the program's view and the view's own class id.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // Observes the application's notes model (the internal error when there is none).
    void OnCreated() override;
    std::wstring GetTitle() override;

    // Writes the shown note when it was edited.
    void OnBeforeSave() override;

    // Messages of the notes model: 5004, 5005, 5007.
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

    // 261 to 264, 920, 921 and 248; nothing when the command cannot run.
    void OnCommand(UINT id);
    bool CanRunCommand(UINT id) const;
    // The user typed into the shown note.
    void OnEdited();

    std::size_t GetNoteIndex() const { return m_noteIndex; }
    // Null before CreateWnd and once the window is gone.
    CItemNotesDlg* GetDialog() const;
    const std::shared_ptr<CVQAppModelItemNotesImpl>& GetModel() const { return m_model; }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    CISNavigationComboBox* NavigationComboOfWindow() const override;
    QWidget* ToolBarOfWindow() const override;
    void UpdateWindowControls() override;
    bool GetShownItem(SISKey& key) const override;
    void ShowItem(const SISKey& key) override;
    // The first note of the shown item; the shown note dropped.
    void OnInitialise() override;
    void OnRelease() override;
    void OnThemeApplied(CAppThemeInfoBase* theme) override;

private:
    bool HasNotes() const;
    void NewNote();
    void DeleteNote();
    void StepNote(std::size_t index);
    void OnNotesChanged();
    void OnCurrentItemChanged();
    void SaveCurrentNote();
    void SelectNote(std::size_t index);
    void ShowCurrentNote();
    void UpdateNotesLayout();
    void UpdateNotesStatusText();

    std::shared_ptr<CVQAppModelItemNotesImpl> m_model;
    QPointer<CItemNotesDlg> m_dialog;
    std::size_t m_noteIndex = 0;
    CVQISNotePtr m_note;
    bool m_busy = false;
};

} // namespace QBUI
