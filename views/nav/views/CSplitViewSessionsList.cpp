/*
 * Lists the sessions by start time and reports the id of the selected one to a single handler.
 * Fill builds the rows, stores each id in its row's data and selects the first row, which reaches
 * the handler through the selection signal. An empty list is reported as id 0, so the handler
 * should be set before Fill for the first selection to be passed on.
 */
#include "views/nav/views/CSplitViewSessionsList.h"

#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"
#include "platform/win/TimeConv.h"
#include "views/nav/views/SessionListLook.h"

namespace QBUI {

namespace {

// The row's data: the whole 64-bit session id.
constexpr int kSessionIdRole = Qt::UserRole;

} // namespace

CSplitViewSessionsList::CSplitViewSessionsList(QWidget* parent) : QTreeWidget(parent)
{
    constexpr SessionColumn kColumns[] = {{kColumnTime, 100}};
    setHeaderLabels(SessionColumnTitles(kColumns));
    SetUpSessionList(*this, kColumns);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_onSelected)
            return;
        const QList<QTreeWidgetItem*> selected = selectedItems();
        // A cleared selection is reported as 0 only when the list has no rows; while rows remain,
        // the handler keeps the last id it was given.
        if (!selected.isEmpty())
            m_onSelected(SessionIdAt(indexOfTopLevelItem(selected.front())));
        else if (topLevelItemCount() == 0)
            m_onSelected(0);
    });
}

void CSplitViewSessionsList::SetSelectionHandler(std::function<void(std::uint64_t)> handler)
{
    m_onSelected = std::move(handler);
}

std::wstring CSplitViewSessionsList::FormatSessionTime(const VQReadISMedia::CSessionInfo& session)
{
    std::int64_t start = 0;
    DATE date = 0;
    FILETIME local{};
    // The start time goes from time_t to FILETIME, then to local time, then to a DATE. The steps
    // are chained with &&, so the first one that fails leads to the text for date 0.
    if (session.GetStart(start) && qbwin::FileTimeToLocalFileTime(qbwin::TimeTToFileTime(static_cast<std::time_t>(start)), local) &&
        qbwin::FileTimeToVariantTime(local, date))
        return FormatDateTimeShort(date);
    return FormatDateTimeShort(0);
}

void CSplitViewSessionsList::Fill(const std::shared_ptr<VQReadISMedia::CCatModuleI>& sessions)
{
    clear();
    if (sessions) {
        // The rows stay outside the tree until all are read, so this function owns them until
        // addTopLevelItems hands them over.
        QList<QTreeWidgetItem*> rows;
        try {
            std::size_t count = 0;
            VQVerify(sessions->GetSessionCount(count));
            for (std::size_t index = 0; index < count; ++index) {
                VQReadISMedia::CSessionInfoPtr session;
                // An unreadable session is skipped, so a row number may differ from the session's
                // index; the id is therefore taken from the row's data.
                if (!sessions->GetSession(index, session) || !session)
                    continue;
                auto* row = new QTreeWidgetItem(QStringList(QString::fromStdWString(FormatSessionTime(*session))));
                row->setData(0, kSessionIdRole, QVariant::fromValue<qulonglong>(session->GetID()));
                rows.push_back(row);
            }
        } catch (const CVQError&) {
            // The rows read so far stay.
        } catch (...) {
            // No widget owns these rows yet, so they would leak if the exception simply passed
            // through.
            qDeleteAll(rows);
            throw;
        }
        addTopLevelItems(rows);
    }
    if (topLevelItemCount() > 0) {
        setCurrentItem(topLevelItem(0));
        topLevelItem(0)->setSelected(true);
    } else if (m_onSelected) {
        // Without rows there is nothing to select, so the handler is told directly.
        m_onSelected(0);
    }
}

std::uint64_t CSplitViewSessionsList::SessionIdAt(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // topLevelItem gives null for a row out of range, such as -1, and the result is then 0, the
    // same id as for no session.
    return item ? item->data(0, kSessionIdRole).toULongLong() : 0;
}

} // namespace QBUI
