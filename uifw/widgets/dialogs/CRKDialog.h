#pragma once

// The base of the program's dialogs: it knows its template id (the id of its caption string
// and of its help page), refreshes its controls at idle time, reloads its texts after the UI
// language changed and opens its help page on F1.
//
// A concrete dialog builds its controls in its constructor, giving each its control id, and
// sets its texts in OnInitDialog (LocalizeDialogControls, then the caption), which runs once,
// just before the dialog is first shown.

#include "uifw/widgets/dialogs/CDialogSupport.h"

#include <QDialog>

class CRKDialog : public QDialog {
    Q_OBJECT
public:
    explicit CRKDialog(UINT templateId, QWidget* parent = nullptr);

    UINT GetTemplateId() const { return m_support->GetTemplateId(); }
    CDialogSupport& Support() { return *m_support; }

    // OK reads the controls into the members first and stays open when they do not validate.
    void accept() override;

protected:
    // Runs once before the first show; the base sends the members to the controls.
    virtual void OnInitDialog();
    // Data exchange between members and controls (save: controls to members); false when
    // a value does not validate. The base has nothing to exchange.
    virtual bool UpdateData(bool save);
    // The caption from the template id's string, when there is one.
    bool SetCaptionFromTemplate();

    void showEvent(QShowEvent* event) override;

private:
    CDialogSupport* m_support;
    bool m_initialised = false;
};
