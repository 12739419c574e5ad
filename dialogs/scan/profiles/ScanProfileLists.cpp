#include "dialogs/scan/profiles/ScanProfileLists.h"

#include "uifw/widgets/markup/CStaticDlgTip.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <memory>
#include <optional>

namespace QBUI {

int CComboScanProfileList::GetCount() const
{
    return m_combo->count();
}

void CComboScanProfileList::ResetContent()
{
    m_combo->clear();
}

void CComboScanProfileList::AddRow(const std::wstring& text, int itemData)
{
    m_combo->addItem(QString::fromStdWString(text), itemData);
}

int CComboScanProfileList::GetCurSel() const
{
    return m_combo->currentIndex();
}

void CComboScanProfileList::SetCurSel(int row)
{
    m_combo->setCurrentIndex(row);
}

int CComboScanProfileList::GetItemData(int row) const
{
    return m_combo->itemData(row).toInt();
}

int CListScanProfileList::GetCount() const
{
    return m_list->count();
}

void CListScanProfileList::ResetContent()
{
    m_list->clear();
}

void CListScanProfileList::AddRow(const std::wstring& text, int itemData)
{
    // Made whole before it joins the list, which then tells its view of one new row instead
    // of a row and each of its changes.
    auto* item = new QListWidgetItem(QString::fromStdWString(text));
    item->setData(Qt::UserRole, itemData);
    if (m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_list->addItem(item);
}

void CListScanProfileList::AddRows(const std::vector<SRow>& rows)
{
    if (rows.empty())
        return;
    if (m_list->isSortingEnabled()) {
        // Each row goes where the order puts it.
        CScanProfileListI::AddRows(rows);
        return;
    }
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(rows.size()));
    for (const SRow& row : rows)
        labels << QString::fromStdWString(row.text);
    const int first = m_list->count();
    m_list->insertItems(first, labels);
    // The rows' numbers and boxes are set with the model quiet: nothing has shown the new rows
    // yet, and the view reads them when it lays out and paints the rows it was told of.
    const QSignalBlocker quiet(m_list->model());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QListWidgetItem* item = m_list->item(first + static_cast<int>(i));
        item->setData(Qt::UserRole, rows[i].itemData);
        if (m_checkBoxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

int CListScanProfileList::GetCurSel() const
{
    return m_list->currentRow();
}

void CListScanProfileList::SetCurSel(int row)
{
    if (row < 0) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(row);
}

int CListScanProfileList::GetItemData(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool CListScanProfileList::GetCheck(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return m_checkBoxes && item && item->checkState() == Qt::Checked;
}

CScanProfilePickerBinder::DescriptionSink TipDescriptionSink(XTPExt::CStaticDlgTip* tip)
{
    struct SShown {
        QPointer<XTPExt::CStaticDlgTip> tip;
        std::optional<std::wstring> shown;
        std::wstring next;
        bool due = false;
    };
    auto state = std::make_shared<SShown>();
    state->tip = tip;
    return [state](const std::wstring& text) {
        state->next = text;
        if (state->due || !state->tip)
            return;
        state->due = true;
        // Dropped with the tip; the same text again is left as shown.
        QTimer::singleShot(0, state->tip.data(), [state] {
            state->due = false;
            if (!state->tip || state->shown == state->next)
                return;
            state->tip->SetTipText(state->next);
            state->shown = state->next;
        });
    };
}

} // namespace QBUI
