#pragma once
// The base of the lists of given items (search results, a bookmark folder's members): the
// rows are the keys the view is handed, the row menu acts on the selected items with the
// view's own commands added, deleted items leave the rows, and the catalogue closing
// empties them.

#include "views/list/lists/CAppViewCatListBaseImpl.h"
#include "views/list/rows/CISListDataAccessISColImpl.h"

#include <QPixmap>

namespace RKUIMFC {
class CAppCommandsInfoImpl;
}

namespace QBUI {

class CAppViewISColListBaseImpl : public CAppViewCatListBaseImpl {
public:
    // commands: the view's own commands of the row menu.
    CAppViewISColListBaseImpl(int viewId, int iconId, SCatListViewEnv env,
                              std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> commands);
    ~CAppViewISColListBaseImpl() override;

    void Release() override;

protected:
    CISListDataAccessPtr GetDataAccess() override { return m_rows; }
    // The selected items, with the view's own commands.
    bool GetContextTarget(const SISKey& key, std::shared_ptr<CVQISColEx>& items, RKUIMFC::CAppCommandsInfoI*& extra,
                          std::shared_ptr<RKUIMFC::CContextCmdFilterI>& filter) override;
    void OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message) override;

    // New empty rows (before the base binds the view).
    void CreateRows();
    const std::shared_ptr<CISListDataAccessISColImpl>& Rows() const { return m_rows; }
    // The view's icon at 32 pixels for the bar (CVQRCError when missing).
    QPixmap BarIcon();

private:
    std::shared_ptr<CISListDataAccessISColImpl> m_rows;
    std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> m_commands;
};

} // namespace QBUI
