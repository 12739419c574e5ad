#include "dialogs/describe/CDlgDescriptionFromAlias.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace QBUI {

CDlgDescriptionFromAlias::CDlgDescriptionFromAlias(QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_processor(std::make_shared<CVQStrProcDescFromAliasImpl>()),
      m_sample(new QLineEdit(this)), m_separators(new QCheckBox(tr("Replace \"_\", \"-\" and \".\" by blanks"), this)),
      m_capitalise(new QCheckBox(tr("Capitalise words"), this)), m_preview(new QLabel(this))
{
    setObjectName(QStringLiteral("descriptionFromAlias"));
    qbui::SetWidgetId(m_sample, static_cast<int>(kSampleEdit));
    qbui::SetWidgetId(m_separators, static_cast<int>(kSeparatorsCheck));
    qbui::SetWidgetId(m_capitalise, static_cast<int>(kCapitaliseCheck));
    qbui::SetWidgetId(m_preview, static_cast<int>(kPreviewText));
    m_separators->setChecked(true);
    m_capitalise->setChecked(true);
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setMinimumWidth(320);
    m_preview->setFrameShape(QFrame::StyledPanel);

    connect(m_sample, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(m_separators, &QCheckBox::toggled, this, [this](bool on) {
        m_processor->SetReplaceSeparators(on);
        UpdatePreview();
    });
    connect(m_capitalise, &QCheckBox::toggled, this, [this](bool on) {
        m_processor->SetCapitaliseWords(on);
        UpdatePreview();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(tr("Sample:"), m_sample);
    form->addRow(tr("Description:"), m_preview);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_separators);
    layout->addWidget(m_capitalise);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgDescriptionFromAlias::SetSampleText(const std::wstring& sample)
{
    // A changed text updates the preview through the edit's signal; the same text leaves
    // it as it is.
    m_sample->setText(QString::fromStdWString(sample));
}

void CDlgDescriptionFromAlias::UpdatePreview()
{
    std::wstring text = m_sample->text().toStdWString();
    // A failed conversion leaves the text as it was: the preview shows the sample.
    (void)m_processor->Process(text);
    m_preview->setText(QString::fromStdWString(text));
}

void CDlgDescriptionFromAlias::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    UpdatePreview();
}

} // namespace QBUI
