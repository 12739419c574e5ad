#include "views/nav/views/CSplitViewSessionData.h"

#include "catalog/sessions/OperationResultText.h"
#include "core/errors/VQError.h"
#include "model/helpers/ISNameHelpers.h"
#include "views/nav/views/SessionListLook.h"

#include <map>

namespace QBUI {

CSplitViewSessionData::CSplitViewSessionData(QWidget* parent) : QTreeWidget(parent)
{
    SetUpSessionList(*this, {{kColumnName, 100}, {kColumnResult, 200}});
}

void CSplitViewSessionData::Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions,
                                 std::uint64_t sessionId)
{
    clear();
    if (sessionId == 0 || !sessions || !m_items)
        return;
    QList<QTreeWidgetItem*> rows;
    try {
        VQReadISMedia::CSession session;
        VQVerify(sessions->GetSessionEntries(sessionId, session));
        // A session holds few kinds of result: each text is made once.
        std::map<HRESULT, QString> resultTexts;
        VQReadISMedia::SSessionEntry entry;
        for (std::size_t index = 0; session.GetEntry(index, entry); ++index) {
            CVQISPtr item;
            if (FAILED(m_items->GetIS(entry.itemId, item)) || !item)
                continue;
            auto text = resultTexts.find(entry.result);
            if (text == resultTexts.end()) {
                std::wstring result;
                VQReadISMedia::GetOperationResultText(result, entry.result);
                text = resultTexts.emplace(entry.result, QString::fromStdWString(result)).first;
            }
            rows.push_back(new QTreeWidgetItem(QStringList{QString::fromStdWString(GetISDisplayName(item)), text->second}));
        }
    } catch (const CVQError&) {
        // The rows read so far stay.
    } catch (...) {
        qDeleteAll(rows);
        throw;
    }
    addTopLevelItems(rows);
}

} // namespace QBUI
