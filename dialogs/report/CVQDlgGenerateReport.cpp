#include "dialogs/report/CVQDlgGenerateReport.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/groups/CVQISGroupsManager.h"
#include "services/reports/ReportTemplatesFolder.h"
#include "services/reports/engine/CRptEngineImpl.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace QBUI {

namespace {

QComboBox* ReportCombo(QWidget* parent, UINT id)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumWidth(260);
    QBUI::SetWidgetId(combo, static_cast<int>(id));
    return combo;
}

} // namespace

CVQDlgGenerateReport::CVQDlgGenerateReport(SReportDialogEnv env, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_env(std::move(env)), m_source(ReportCombo(this, kSourceCombo)),
      m_templates(ReportCombo(this, kTemplateCombo)), m_groupCombo(ReportCombo(this, kGroupCombo)),
      m_includeCheck(new QCheckBox(tr("&Include all items below the chosen ones"), this))
{
    setObjectName(QStringLiteral("generateReport"));
    QBUI::SetWidgetId(m_includeCheck, static_cast<int>(kIncludeBelowCheck));
    connect(m_templates, &QComboBox::activated, this, [this] { SelectTemplateGroup(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* generate = buttons->button(QDialogButtonBox::Ok);
    generate->setText(tr("&Generate"));
    QBUI::SetWidgetId(generate, static_cast<int>(kGenerateButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Report on:"), m_source);
    form->addRow(QString(), m_includeCheck);
    form->addRow(tr("&Template:"), m_templates);
    form->addRow(tr("Item &group:"), m_groupCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
}

CVQDlgGenerateReport::~CVQDlgGenerateReport() = default;

void CVQDlgGenerateReport::SetCatalog(CVQCatalogPtr catalog)
{
    m_catalog = std::move(catalog);
    m_includeBelow = true;
    m_prepared = false;
    m_items.reset();
}

std::wstring CVQDlgGenerateReport::TemplatesFolder() const
{
    return m_env.templatesFolder.empty() ? GetReportTemplatesFolder() : m_env.templatesFolder;
}

void CVQDlgGenerateReport::OnInitDialog()
{
    try {
        LocalizeDialogControls(this);
        SetCaptionFromTemplate();
        m_source->clear();
        m_source->addItem(QString::fromStdWString(LoadResStringOrThrow(kSelectionText)), kSourceSelection);
        m_source->addItem(QString::fromStdWString(LoadResStringOrThrow(kCatalogText)), kSourceCatalog);
        m_source->setCurrentIndex(0);

        m_groupCombo->clear();
        if (m_env.groups) {
            for (std::size_t i = 0; i < m_env.groups->GetCount(); ++i) {
                CVQISGroupPtr group;
                m_env.groups->GetAt(i, group);
                VQVerifyNotNull(group.get());
                m_groupCombo->addItem(QString::fromStdWString(group->GetName()), QVariant::fromValue(group->GetID()));
            }
        }
        m_groupCombo->setCurrentIndex(m_groupCombo->count() > 0 ? 0 : -1);
        FillTemplates();
        UpdateData(false);
    } catch (const CVQError& error) {
        (void)CVQErrorGlobal::Store(error);
        // Ended once it is up: ending it while it is being shown would leave the modal loop
        // waiting.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

void CVQDlgGenerateReport::FillTemplates()
{
    m_templates->clear();
    ISReport::CRptEnginePtr engine = m_env.engine;
    if (!engine)
        engine = std::make_shared<ISReport::CRptEngineImpl>(nullptr);
    const HRESULT hr = m_list.EnumInstalledReportTemplates(TemplatesFolder(), *engine);
    if (FAILED(hr) || m_list.GetCount() == 0) {
        ShowAppWarning(LoadResStringOrThrow(kNoTemplatesText));
        throw CVQError(FAILED(hr) ? hr : E_FAIL, L"No report templates.");
    }
    for (std::size_t i = 0; i < m_list.GetCount(); ++i)
        m_templates->addItem(QString::fromStdWString(m_list.GetAt(i)[SReportTemplateInfo::kTitle]),
                             static_cast<qulonglong>(i));
    m_templates->setCurrentIndex(0);
    SelectTemplateGroup();
}

void CVQDlgGenerateReport::SelectTemplateGroup()
{
    const int row = m_templates->currentIndex();
    if (row < 0)
        return;
    const std::size_t index = m_templates->itemData(row).toULongLong();
    if (index >= m_list.GetCount())
        return;
    const std::wstring& wanted = m_list.GetAt(index)[SReportTemplateInfo::kPreferredGroup];
    // The whole name without case; no match keeps the selection.
    const int group = m_groupCombo->findText(QString::fromStdWString(wanted), Qt::MatchFixedString);
    if (group >= 0)
        m_groupCombo->setCurrentIndex(group);
}

bool CVQDlgGenerateReport::UpdateData(bool save)
{
    // Also runs at idle time: only the controls and the members meet here.
    if (save)
        m_includeBelow = m_includeCheck->isChecked();
    else
        m_includeCheck->setChecked(m_includeBelow);
    return true;
}

void CVQDlgGenerateReport::accept()
{
    UpdateData(true);
    try {
        PrepareReport();
    } catch (const CVQError& error) {
        // Nothing is handed over half prepared: the user sees why and may choose again.
        m_prepared = false;
        m_items.reset();
        std::wstring text = LoadResStringOrThrow(kPrepareFailedText);
        if (!error.GetDescription().empty())
            text += L"\n\n" + error.GetDescription();
        ShowAppWarning(text);
        return;
    }
    m_hasGroup = m_groupCombo->currentIndex() >= 0;
    m_group = m_hasGroup ? m_groupCombo->currentData().toUInt() : 0;
    QDialog::accept();
}

void CVQDlgGenerateReport::PrepareReport()
{
    m_prepared = false;
    auto items = std::make_shared<CVQISCol>();
    VQVerifyNotNull(m_catalog.get());
    const CVQCatModuleISPtr module = m_catalog->GetISModule();
    VQVerifyNotNull(module.get());
    const auto read = [&module](LONGLONG id) {
        CVQISPtr item;
        const HRESULT hr = module->GetIS(static_cast<ULONGLONG>(id), item);
        if (FAILED(hr))
            throw CVQError(hr, CVQErrorGlobal::Snapshot().GetDescription());
        VQVerifyNotNull(item.get());
        return item;
    };
    switch (m_source->currentData().toInt()) {
    case kSourceSelection: {
        SISKeyArray keys;
        if (m_env.viewModel)
            m_env.viewModel->GetSelection(nullptr, &keys);
        if (keys.empty()) {
            VQVerifyNotNull(m_env.viewModel.get());
            const SISKey& focused = m_env.viewModel->GetCurrentISRef();
            VQVerify(!focused.IsNull());
            keys.push_back(focused);
        }
        items->Reserve(keys.size());
        for (const SISKey& key : keys)
            items->Add(read(key.GetID()));
        break;
    }
    case kSourceCatalog: {
        CVQISPtr root;
        ThrowIfFailed(module->GetRootIS(CVQCatalog::kRootKindDiscs, root));
        VQVerifyNotNull(root.get());
        items->Add(root);
        break;
    }
    default:
        VQVerify(false);
    }

    const SReportTemplateInfo* record = m_list.FindByTitle(m_templates->currentText().toStdWString());
    VQVerifyNotNull(record);
    // The command loads the file after the dialog: one taken away meanwhile is refused here.
    const std::filesystem::path file = std::filesystem::path(TemplatesFolder()) /
                                       (*record)[SReportTemplateInfo::kFolder] / (*record)[SReportTemplateInfo::kFileName];
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
        throw CVQError(E_FAIL, L"The report template " + file.wstring() + L" is no longer there.");
    m_template = *record;
    m_items = std::move(items);
    m_prepared = true;
}

bool CVQDlgGenerateReport::GetTemplate(SReportTemplateInfo& record) const
{
    if (!m_prepared)
        return false;
    record = m_template;
    return true;
}

void CVQDlgGenerateReport::ApplyItemGroup(std::vector<CVQISFilterPtr>& filters) const
{
    if (!m_hasGroup)
        return;
    VQVerifyNotNull(m_env.groups.get());
    CVQISGroupPtr group;
    VQVerify(m_env.groups->FindById(m_group, group) && group);
    std::shared_ptr<CVQISFilterI> filter;
    if (group->GetFilter(filter))
        filters.push_back(filter);
}

CVQDlgGenerateReportRunner::CVQDlgGenerateReportRunner(CVQCatalogPtr catalog, SReportDialogEnv env)
    : m_catalog(std::move(catalog)), m_env(std::move(env))
{
}

CVQDlgGenerateReportRunner::~CVQDlgGenerateReportRunner() = default;

int CVQDlgGenerateReportRunner::DoModal(std::uintptr_t ownerWindow)
{
    m_dialog = std::make_unique<CVQDlgGenerateReport>(m_env, reinterpret_cast<QWidget*>(ownerWindow));
    m_dialog->SetCatalog(m_catalog);
    const int result = m_env.runModal ? m_env.runModal(*m_dialog) : m_dialog->exec();
    return result == QDialog::Accepted ? kDlgResultOK : 0;
}

std::shared_ptr<const CVQISCol> CVQDlgGenerateReportRunner::GetReportItems()
{
    return m_dialog ? m_dialog->GetReportItems() : nullptr;
}

bool CVQDlgGenerateReportRunner::GetIncludeSubitems()
{
    return m_dialog && m_dialog->IncludesItemsBelow();
}

bool CVQDlgGenerateReportRunner::GetReportTemplate(SReportTemplateInfo& record)
{
    return m_dialog && m_dialog->GetTemplate(record);
}

void CVQDlgGenerateReportRunner::AppendGroupFilter(std::vector<CVQISFilterPtr>& filters)
{
    if (m_dialog)
        m_dialog->ApplyItemGroup(filters);
}

} // namespace QBUI
