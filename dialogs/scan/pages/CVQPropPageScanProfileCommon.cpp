/*
 * Edits a profile's name and description and lets a wizard replace its lists. The first display
 * loads both fields under m_loading, later edits set m_modified, and OnApply writes only when that
 * flag is set. The wizard takes another route: it works on a duplicate, and an accepted run copies
 * the lists straight into the shared profile and makes the other pages reload.
 */
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"

#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "dialogs/scan/wizard/CVQPropPageScanProfWizPages.h"
#include "scan/profiles/ProfileDuplication.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace QBUI {

namespace {

constexpr int kIdNameLabel = 1543;
constexpr int kIdDescriptionLabel = 1545;
constexpr UINT kIdsNameEmpty = 7147;
constexpr UINT kIdsNameInvalid = 7148;

} // namespace

CVQPropPageScanProfileCommon::CVQPropPageScanProfileCommon(std::shared_ptr<VQScan::CProfile> profile,
                                                           CVQPropPageScanProfileContextPtr context,
                                                           std::shared_ptr<VQScan::CProfilesManager> profiles)
    : CVQPropPageScanProfileBase(kTemplateId, std::move(profile), std::move(context)), m_profiles(std::move(profiles)),
      m_name(new QLineEdit(this)), m_description(new QPlainTextEdit(this))
{
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    nameLabel->setBuddy(m_name);
    descriptionLabel->setBuddy(m_description);
    QBUI::SetWidgetId(nameLabel, kIdNameLabel);
    QBUI::SetWidgetId(descriptionLabel, kIdDescriptionLabel);
    QBUI::SetWidgetId(m_name, kIdName);
    QBUI::SetWidgetId(m_description, kIdDescription);
    auto* layout = new QFormLayout(this);
    layout->addRow(nameLabel, m_name);
    layout->addRow(descriptionLabel, m_description);
    auto* wizard = new QPushButton(QStringLiteral("New Profile &Wizard..."), this);
    QBUI::SetWidgetId(wizard, kIdWizard);
    // The wizard's profile takes its name from the catalogue, so without a manager the button
    // stays disabled. OnNewProfileWizard is public and checks the pointer again.
    wizard->setEnabled(m_profiles != nullptr);
    auto* wizardRow = new QHBoxLayout;
    wizardRow->addStretch(1);
    wizardRow->addWidget(wizard);
    layout->addRow(wizardRow);
    connect(wizard, &QPushButton::clicked, this, &CVQPropPageScanProfileCommon::OnNewProfileWizard);

    // Filling the controls from code emits textChanged as well; without the m_loading test the
    // first display would already count as an edit.
    auto changed = [this] {
        if (!m_loading)
            m_modified = true;
    };
    connect(m_name, &QLineEdit::textChanged, this, changed);
    connect(m_description, &QPlainTextEdit::textChanged, this, changed);
}

void CVQPropPageScanProfileCommon::OnInitPage()
{
    m_loading = true;
    m_name->setText(QString::fromStdWString(GetProfile()->GetName()));
    m_description->setPlainText(QString::fromStdWString(GetProfile()->GetDescription()));
    m_loading = false;
}

void CVQPropPageScanProfileCommon::OnNewProfileWizard()
{
    RunUserActionGuarded(L"CVQPropPageScanProfileCommon::OnNewProfileWizard", [&] {
        VQVerifyNotNull(m_profiles);
        const std::shared_ptr<VQScan::CProfile> wizardProfile = VQScan::DuplicateProfile(*m_profiles, *GetProfile());
        CRKPropertySheet sheet(this);
        AddScanProfileWizardPages(sheet, wizardProfile);
        sheet.EnableHelp(false);
        sheet.SetWizard97Mode();
        if (sheet.DoModal() != QDialog::Accepted)
            return;
        // The lists change here at once, before the sheet is confirmed. Undoing them on cancel is
        // up to the caller, which therefore opens the sheet on a copy.
        GetProfile()->CopyFrom(*wizardProfile);
        GetContext()->ReloadPagesExcept(this);
    });
}

bool CVQPropPageScanProfileCommon::OnApply()
{
    // An untouched page passes without a name check, so a stored name that the checks would refuse
    // does not block the sheet.
    if (!m_modified)
        return true;
    const std::wstring name = m_name->text().toStdWString();
    // Both checks come before the first setter, so a refused name leaves the description unwritten
    // too.
    if (name.empty()) {
        ShowAppWarning(LoadResStringOrThrow(kIdsNameEmpty));
        return false;
    }
    if (!IsValidObjectName(name)) {
        ShowAppWarning(LoadResStringOrThrow(kIdsNameInvalid));
        return false;
    }
    GetProfile()->SetName(name);
    GetProfile()->SetDescription(m_description->toPlainText().toStdWString());
    return true;
}

} // namespace QBUI
