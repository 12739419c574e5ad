/*
 * Puts the navigation's combo interface on top of a Qt combo box.
 */
#include "views/nav/navigation/CISNavigationComboBox.h"

#include "platform/ui/widgets/WidgetIds.h"

namespace QBUI {

CISNavigationComboBox::CISNavigationComboBox(QWidget* parent) : QComboBox(parent)
{
    setFixedWidth(kWidth);
    QBUI::SetWidgetId(this, kControlId);
    // Qt emits activated only for a user's choice, so SetCurSel from the navigation does not call
    // the handler.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (m_onSelEndOk)
            m_onSelEndOk();
    });
}

void CISNavigationComboBox::ResetContent()
{
    clear();
    setCurrentIndex(-1);
}

int CISNavigationComboBox::AddString(const std::wstring& text)
{
    addItem(QString::fromStdWString(text));
    return count() - 1;
}

void CISNavigationComboBox::SetItemData(int index, int data) { setItemData(index, data); }

int CISNavigationComboBox::GetItemData(int index) const
{
    const QVariant data = itemData(index);
    return data.isValid() ? data.toInt() : -1;
}

// An index outside the entries clears the selection: in an empty box, a step from -1 to 0 ends at
// -1 again.
void CISNavigationComboBox::SetCurSel(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

} // namespace QBUI
