#include "app/shell/menus/CMLangMenuList.h"

#include "app/shell/menus/VQMenuText.h"
#include "core/resources/CLangManager.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/win/StrConv.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

#include <exception>

namespace QBUI {

void CMLangMenuList::operator()(std::vector<SMenuItem>& menu) const
{
    try {
        // A copy: switching the language from the menu may renumber the manager's list.
        const std::vector<MLHlpr::SLangInfo> languages = m_languages.GetLanguages();
        for (const MLHlpr::SLangInfo& language : languages) {
            const UINT id = static_cast<UINT>(language.index);
            CMenuDesc::AppendCommand(menu, id, EscapeMenuText(language.language));
            QPixmap flag;
            if (!language.flagImage.empty())
                flag.load(QString::fromStdString(qbwin::WideToUtf8(language.flagImage)));
            m_actions.Action(static_cast<int>(id))->setIcon(flag.isNull() ? QIcon() : QIcon(flag));
        }
    } catch (const std::exception&) {
        // The run keeps what was added.
    }
}

} // namespace QBUI
