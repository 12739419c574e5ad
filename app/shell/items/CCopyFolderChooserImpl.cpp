/*
 * Builds a new folder browser for each request, parented to the window active at that moment, and
 * passes its answer straight back. Unlike the access prompts, it makes no switch to the GUI
 * thread.
 */
#include "app/shell/items/CCopyFolderChooserImpl.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "uifw/widgets/wndhelpers/CFolderBrowser.h"
#include "uifw/widgets/wndhelpers/CVQValidatePathFSImpl.h"

#include <QApplication>

namespace QBUI {

bool CCopyFolderChooserImpl::ChooseFolder(const std::wstring& instruction, const std::wstring& initialFolder,
                                          std::wstring& folder)
{
    CFolderBrowser browser(QApplication::activeWindow(), GetUICntxFactoryHolder().GetAppTitle(), instruction,
                           initialFolder, std::make_shared<CVQValidatePathFSImpl>());
    return browser.Browse(folder);
}

} // namespace QBUI
