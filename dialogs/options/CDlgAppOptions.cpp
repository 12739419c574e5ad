/*
 * Edits four settings through a set of integer members that stand between the settings record and
 * the controls. First display copies record to members to controls; confirming copies controls to
 * members to record. UpdateData handles the step between members and controls in both directions
 * and does nothing until the page is initialised, so a page that was never shown cannot alter the
 * record.
 */
#include "dialogs/options/CDlgAppOptions.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include <iterator>

namespace QBUI {

namespace {

// The text of a period entry when the language lacks its string.
QString FallbackPeriodText(std::size_t index)
{
    // The index counts from 0 in the order of kPeriodTexts, so the default case serves the third
    // entry.
    switch (index) {
    case 0:
        return QObject::tr("Every day");
    case 1:
        return QObject::tr("Every week");
    default:
        return QObject::tr("Every month");
    }
}

} // namespace

CDlgAppOptions::CDlgAppOptions(std::shared_ptr<CVQAppSettings> settings, QWidget* parent)
    : CRKPropertyPage(kTemplateId, parent), m_settings(std::move(settings)),
      m_loadLastCatalog(new QCheckBox(tr("Open the last catalogue at start-up"), this)),
      m_autoUpdate(new QCheckBox(tr("Check for a new version automatically"), this)), m_period(new QComboBox(this)),
      m_expandTree(new QCheckBox(tr("Expand a folder of the catalogue tree when it is clicked"), this))
{
    setObjectName(QStringLiteral("appOptionsPage"));
    if (GetTitle().isEmpty())
        SetTitle(tr("General"));
    QBUI::SetWidgetId(m_loadLastCatalog, static_cast<int>(kLoadLastCatalogCheck));
    QBUI::SetWidgetId(m_autoUpdate, static_cast<int>(kAutoUpdateCheck));
    QBUI::SetWidgetId(m_period, static_cast<int>(kUpdatePeriodCombo));
    QBUI::SetWidgetId(m_expandTree, static_cast<int>(kExpandTreeCheck));
    m_period->setEditable(false);
    // clicked fires for the user's clicks but not for setChecked. With toggled, UpdateData(false)
    // would trigger a read-back halfway and overwrite m_nExpandTreeOnClick from a box not yet set.
    connect(m_autoUpdate, &QCheckBox::clicked, this, [this] { OnAutoUpdateClicked(); });

    auto* period = new QFormLayout;
    period->setContentsMargins(20, 0, 0, 0);
    period->addRow(tr("Check:"), m_period);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_loadLastCatalog);
    layout->addWidget(m_autoUpdate);
    layout->addLayout(period);
    layout->addWidget(m_expandTree);
    layout->addStretch(1);
}

void CDlgAppOptions::OnInitDialog()
{
    // Without a settings record the members keep their initial values: the boxes off and period 1.
    if (m_settings) {
        m_nLoadLastCatalog = m_settings->m_bLoadLastCatalog ? 1 : 0;
        m_nDoAutoUpdate = m_settings->m_bDoAutoSoftUpdate ? 1 : 0;
        m_nPeriod = m_settings->m_nAutoSoftUpdatePeriod;
        m_nExpandTreeOnClick = m_settings->m_bExpandTreeOnClick ? 1 : 0;
    }
    // Must come before the UpdateData calls, which return at once while the flag is false.
    m_initialised = true;
    LocalizeDialogControls(this);
    // The entries must exist before UpdateData(false) searches them for the stored period.
    FillPeriodCombo();
    UpdateData(false);
    // Reading back at once brings m_nPeriod in line with the entry shown: a stored 7 matches no
    // entry, index 0 is selected, and the member becomes 1.
    UpdateData(true);
    m_period->setEnabled(m_nDoAutoUpdate != 0);
}

void CDlgAppOptions::FillPeriodCombo()
{
    m_period->clear();
    for (std::size_t i = 0; i < std::size(kPeriodTexts); ++i) {
        std::wstring text;
        const QString shown = LoadUIString(kPeriodTexts[i], text) ? QString::fromStdWString(text) : FallbackPeriodText(i);
        // The data is one more than the index, so the three entries carry 1, 2 and 3; this number,
        // not the index, goes into the settings.
        m_period->addItem(shown, static_cast<int>(i + 1));
    }
}

bool CDlgAppOptions::UpdateData(bool save)
{
    if (!m_initialised)
        return true;
    if (save) {
        m_nLoadLastCatalog = m_loadLastCatalog->isChecked() ? 1 : 0;
        m_nDoAutoUpdate = m_autoUpdate->isChecked() ? 1 : 0;
        m_nExpandTreeOnClick = m_expandTree->isChecked() ? 1 : 0;
        m_nPeriodIndex = m_period->currentIndex();
        // currentIndex is -1 when nothing is selected; the period then falls back to 1.
        m_nPeriod = m_nPeriodIndex >= 0 ? m_period->itemData(m_nPeriodIndex).toInt() : 1;
        return true;
    }
    m_loadLastCatalog->setChecked(m_nLoadLastCatalog != 0);
    m_autoUpdate->setChecked(m_nDoAutoUpdate != 0);
    m_expandTree->setChecked(m_nExpandTreeOnClick != 0);
    // A period the settings file should not hold (it is read from outside) shows the first
    // entry, and is stored as that entry's once the sheet is confirmed.
    const int index = m_period->findData(m_nPeriod);
    m_nPeriodIndex = index >= 0 ? index : 0;
    m_period->setCurrentIndex(m_nPeriodIndex);
    return true;
}

void CDlgAppOptions::OnAutoUpdateClicked()
{
    UpdateData(true);
    // Disabling the list keeps its selection, so the chosen period is still stored while the
    // automatic check is off.
    m_period->setEnabled(m_nDoAutoUpdate != 0);
}

void CDlgAppOptions::OnApply()
{
    // On a page never shown the members still hold their initial values, and writing them would
    // switch the three options off and reset the period to 1.
    if (!m_initialised || !m_settings)
        return;
    // Apart from a click on the automatic check, changes to the controls do not reach the members
    // by themselves, so they are collected here.
    UpdateData(true);
    m_settings->m_bLoadLastCatalog = m_nLoadLastCatalog != 0;
    m_settings->m_bDoAutoSoftUpdate = m_nDoAutoUpdate != 0;
    m_settings->m_bExpandTreeOnClick = m_nExpandTreeOnClick != 0;
    m_settings->m_nAutoSoftUpdatePeriod = m_nPeriod;
}

} // namespace QBUI
