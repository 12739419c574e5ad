/*
 * Holds one shared help helper under a mutex and passes template ids to it.
 */
#include "uifw/widgets/dialogs/VQDialogHelp.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_ptr<CHtmlHelpHlpr> g_help;

} // namespace

void SetDialogHelp(std::shared_ptr<CHtmlHelpHlpr> help)
{
    std::lock_guard lock(g_mutex);
    g_help = std::move(help);
}

bool ShowDialogHelp(UINT templateId)
{
    // The local copy keeps the helper alive while the page opens, and the lock is released first
    // so that a replacement need not wait.
    std::shared_ptr<CHtmlHelpHlpr> help;
    {
        std::lock_guard lock(g_mutex);
        help = g_help;
    }
    return help && help->DisplayContext(templateId);
}

bool IsDialogHelpAvailable()
{
    std::lock_guard lock(g_mutex);
    return static_cast<bool>(g_help);
}
