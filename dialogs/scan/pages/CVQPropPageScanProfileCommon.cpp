#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"

#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QFormLayout>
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
                                                           CVQPropPageScanProfileContextPtr context)
    : CVQPropPageScanProfileBase(kTemplateId, std::move(profile), std::move(context)),
      m_name(new QLineEdit(this)), m_description(new QPlainTextEdit(this))
{
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    nameLabel->setBuddy(m_name);
    descriptionLabel->setBuddy(m_description);
    qbui::SetWidgetId(nameLabel, kIdNameLabel);
    qbui::SetWidgetId(descriptionLabel, kIdDescriptionLabel);
    qbui::SetWidgetId(m_name, kIdName);
    qbui::SetWidgetId(m_description, kIdDescription);
    auto* layout = new QFormLayout(this);
    layout->addRow(nameLabel, m_name);
    layout->addRow(descriptionLabel, m_description);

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

bool CVQPropPageScanProfileCommon::OnApply()
{
    if (!m_modified)
        return true;
    const std::wstring name = m_name->text().toStdWString();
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
