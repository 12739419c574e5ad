#pragma once
// The left pane of the scan log: one row per session of the media-reading module, its time
// as text, the session's 64-bit id kept with the row. The first row is selected once filled;
// a selection hands the row's session id to the handler (0 when the list has no rows).

#include "catalog/sessions/CCatModuleI.h"

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QBUI {

class CSplitViewSessionsList : public QTreeWidget {
public:
    static constexpr int kListId = 1;
    static constexpr UINT kColumnTime = 5128;

    explicit CSplitViewSessionsList(QWidget* parent = nullptr);

    void SetSelectionHandler(std::function<void(std::uint64_t sessionId)> handler);
    // Rows for the module's sessions in its order; none without a module. A session that
    // cannot be read ends the rows there.
    void Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions);
    // The session id of a row; 0 for a row that is not there.
    std::uint64_t SessionIdAt(int row) const;

    // The time text of a session: local time "%x %H:%M", the time 0 for a session without one.
    static std::wstring FormatSessionTime(const VQReadISMedia::CSessionInfo& session);

private:
    std::function<void(std::uint64_t)> m_onSelected;
};

} // namespace QBUI
