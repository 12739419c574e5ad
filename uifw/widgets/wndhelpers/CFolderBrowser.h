#pragma once
// The folder-browse dialog: a file dialog of the toolkit's own (never the desktop's, so
// that it can refuse a choice) that picks a folder, with an optional status text under it,
// an optional folder selected at start and an optional validator: a choice the validator
// refuses keeps the dialog open. Tests answer it through SetFileDialogShownHook.

#include "uifw/widgets/wndhelpers/CVQValidatePathI.h"

#include <QString>

#include <string>

class QWidget;

class CFolderBrowser {
public:
    CFolderBrowser(QWidget* owner, std::wstring title, std::wstring statusText = {}, std::wstring selectionPath = {},
                   CVQValidatePathPtr validator = {});

    // Shows the dialog modally; true with the chosen folder when the user took one.
    bool Browse(std::wstring& folder);

private:
    QWidget* m_owner;
    std::wstring m_title;
    std::wstring m_statusText;
    std::wstring m_selectionPath;
    CVQValidatePathPtr m_validator;
};
