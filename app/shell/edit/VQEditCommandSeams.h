#pragma once
// The dialogs the editing commands of the main window run, as the application gives them;
// each empty until its dialog is part of the program: its command is then disabled. The
// main window holds them (CMainFrame::GetEditSeams); each window library fills the fields of
// its dialogs, tests their own. GUI thread only.

#include "model/collections/CVQISColEx.h"
#include "model/item/CVQISI.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

class CVQCatalog;
class QWidget;

namespace QBUI {

// What the web-link editor gives back when the user confirmed it.
struct SWebLinkInput {
    std::wstring address;
    std::wstring name;
    std::wstring description;
};

struct SEditCommandSeams {
    // The category assignment over the items, with its caption: the step that applies the
    // user's choice to the items (it runs on a worker and may throw CVQError), or empty when
    // the user cancelled.
    std::function<std::function<HRESULT()>(QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog,
                                           const CVQISColExPtr& items, const std::wstring& caption)>
        assignCategories;
    // The web-link editor; true when confirmed, with its texts.
    std::function<bool(QWidget* owner, SWebLinkInput& input)> editWebLink;
    // The move target chosen for the items; empty when cancelled.
    std::function<CVQISPtr(QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog, const CVQISColExPtr& items)>
        chooseMoveTarget;
    // The description-from-alias dialog over a sample name: the text processor that turns a
    // display name into a description, or empty when cancelled.
    std::function<std::function<std::wstring(const std::wstring& name)>(QWidget* owner, const std::wstring& sample)>
        descriptionFromAlias;
};

} // namespace QBUI
