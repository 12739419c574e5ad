/*
 * Builds the columns menu from the column and preset tables and runs it, giving back the chosen
 * command id. A runner, when set, takes the place of the popup and supplies the result itself.
 */
#include "views/list/columns/CISListColumnsMenu.h"

#include "core/resources/VQResources.h"
#include "views/list/columns/ISListColumnTable.h"

#include <QMenu>

#include <map>

namespace QBUI {

namespace {

ColumnsMenuRunner& Runner()
{
    static ColumnsMenuRunner runner;
    return runner;
}

QString ResTextOrEmpty(UINT id)
{
    std::wstring text;
    return LoadResString(id, text) ? QString::fromStdWString(text) : QString();
}

} // namespace

void FillISListColumnsMenu(QMenu& menu, const SISListColumnsMenuParams& params)
{
    const auto& columns = GetISListColumns();
    std::map<UINT, QMenu*> groups;
    // Starts at 1, so the first column is never offered. Ids still follow the table index: column
    // 3 gets kColumnCommandFirst + 3.
    for (std::size_t i = 1; i < columns.size(); ++i) {
        QMenu* target = &menu;
        if (columns[i].groupId != 0) {
            auto it = groups.find(columns[i].groupId);
            // A group's submenu is made when its first column turns up, which fixes its place in
            // the menu; later columns of the group join it.
            if (it == groups.end())
                it = groups.emplace(columns[i].groupId, menu.addMenu(ResTextOrEmpty(columns[i].groupId))).first;
            target = it->second;
        }
        QAction* action = target->addAction(params.caption(static_cast<int>(i)));
        action->setCheckable(true);
        action->setChecked(params.shown(static_cast<int>(i)));
        action->setData(kColumnCommandFirst + static_cast<UINT>(i));
    }
    const auto& presets = GetISListColumnPresets();
    if (!presets.empty())
        menu.addSeparator();
    for (std::size_t p = 0; p < presets.size(); ++p)
        menu.addAction(ResTextOrEmpty(presets[p].nameId))->setData(kPresetCommandFirst + static_cast<UINT>(p));
}

UINT RunISListColumnsMenu(QMenu& menu, const QPoint& screenPoint)
{
    if (Runner())
        return Runner()(menu);
    QAction* chosen = menu.exec(screenPoint);
    // Zero means the menu was closed without a choice.
    return chosen ? chosen->data().toUInt() : 0;
}

void SetISListColumnsMenuRunner(ColumnsMenuRunner runner) { Runner() = std::move(runner); }

} // namespace QBUI
