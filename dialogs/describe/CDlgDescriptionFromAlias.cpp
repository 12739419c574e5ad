/*
 * Lets the user switch two conversion steps and shows their effect on a sample text. Edits of the
 * sample, the two check boxes and SetSampleText lead to PreviewIsStale, which queues one
 * UpdatePreview, while GetProcessor and done run a pending one at once. The steps are stored in
 * the shared processor itself, so a toggle changes an object passed in by the caller immediately,
 * even if the dialog is then cancelled. m_sampleText is the sample that counts, and the edit is
 * brought into line with it at the next update.
 */
#include "dialogs/describe/CDlgDescriptionFromAlias.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// The preview: one line of plain text, cut short with an ellipsis where it does not fit.
// Its size does not follow its text, so a new preview neither moves the other controls nor
// widens the dialog to the longest name.
class CPreviewLabel : public QLabel {
public:
    explicit CPreviewLabel(QWidget* parent) : QLabel(parent) {}

    // Adds up the frame, the margins, one average character and one line of text. With a frame of
    // 1 pixel on each side, no margin and a font of 7 by 15 pixels, the result is 9 by 17.
    QSize minimumSizeHint() const override
    {
        const QSize chrome = size() - contentsRect().size();
        return QSize(chrome.width() + 2 * margin() + fontMetrics().averageCharWidth(),
                     chrome.height() + 2 * margin() + fontMetrics().height());
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    // Replaces QLabel's own painting. Only the drawn string is shortened: text() stays complete,
    // so UpdatePreview compares against the full preview.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), shown, foregroundRole());
    }
};

} // namespace

CDlgDescriptionFromAlias::CDlgDescriptionFromAlias(QWidget* parent,
                                                   std::shared_ptr<CVQStrProcDescFromAliasImpl> processor)
    : CRKDialog(kTemplateId, parent),
      m_processor(processor ? std::move(processor) : std::make_shared<CVQStrProcDescFromAliasImpl>()),
      m_sample(new QLineEdit(this)), m_separators(new QCheckBox(tr("Replace \"_\", \"-\" and \".\" by blanks"), this)),
      m_capitalise(new QCheckBox(tr("Capitalise words"), this)), m_preview(new CPreviewLabel(this))
{
    setObjectName(QStringLiteral("descriptionFromAlias"));
    QBUI::SetWidgetId(m_sample, static_cast<int>(kSampleEdit));
    QBUI::SetWidgetId(m_separators, static_cast<int>(kSeparatorsCheck));
    QBUI::SetWidgetId(m_capitalise, static_cast<int>(kCapitaliseCheck));
    QBUI::SetWidgetId(m_preview, static_cast<int>(kPreviewText));
    // The boxes are checked before their signals are connected, so the processor has to be set to
    // match by hand, and no update is queued yet.
    m_separators->setChecked(true);
    m_capitalise->setChecked(true);
    m_processor->SetReplaceSeparators(true);
    m_processor->SetCapitaliseWords(true);
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setMinimumWidth(320);
    m_preview->setFrameShape(QFrame::StyledPanel);

    // UpdatePreview's own setText arrives here too. Without the flag, an update would mark its
    // fresh preview stale and queue another one.
    connect(m_sample, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showingSample)
            return;
        m_sampleText = text.toStdWString();
        // The typed text is already in the edit, so the next update has nothing to write back.
        m_sampleInEdit = true;
        PreviewIsStale();
    });
    connect(m_separators, &QCheckBox::toggled, this, [this](bool on) {
        m_processor->SetReplaceSeparators(on);
        PreviewIsStale();
    });
    connect(m_capitalise, &QCheckBox::toggled, this, [this](bool on) {
        m_processor->SetCapitaliseWords(on);
        PreviewIsStale();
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
    // The command may hand many samples in a row: each is only kept here, and the edit and
    // the preview show the last one at the next update.
    if (sample == m_sampleText)
        return;
    m_sampleText = sample;
    // Tells the next update to copy the sample into the edit, which shows the older text until
    // then.
    m_sampleInEdit = false;
    PreviewIsStale();
}

// Returns the processor the dialog goes on using, not a copy, so a later toggle changes the
// caller's object as well.
std::shared_ptr<CVQStrProcDescFromAliasImpl> CDlgDescriptionFromAlias::GetProcessor()
{
    if (m_previewStale)
        UpdatePreview();
    return m_processor;
}

// m_previewStale says that an update is due, m_updateQueued that a call is already posted. Five
// changes in one turn of the event loop post one call. If GetProcessor or done updates the preview
// first, the posted call finds nothing to do.
void CDlgDescriptionFromAlias::PreviewIsStale()
{
    m_previewStale = true;
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    // Posted to the dialog: dropped with it when it goes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the update, so that a change made while it runs can post a new call.
            m_updateQueued = false;
            if (m_previewStale)
                UpdatePreview();
        },
        Qt::QueuedConnection);
}

void CDlgDescriptionFromAlias::UpdatePreview()
{
    m_previewStale = false;
    if (!m_sampleInEdit) {
        const QString sample = QString::fromStdWString(m_sampleText);
        // An equal text is not set again, because QLineEdit::setText moves the cursor to the end
        // and drops the selection and the undo history.
        if (m_sample->text() != sample) {
            m_showingSample = true;
            m_sample->setText(sample);
            m_showingSample = false;
        }
        m_sampleInEdit = true;
    }
    // Process changes its argument, so it works on a copy and m_sampleText keeps the unconverted
    // sample.
    std::wstring text = m_sampleText;
    // A failed conversion leaves the text as it was: the preview shows the sample.
    (void)m_processor->Process(text);
    const QString preview = QString::fromStdWString(text);
    if (m_preview->text() != preview)
        m_preview->setText(preview);
}

// QDialog passes both accept and reject through done, so this one override covers OK, Cancel and
// Escape.
void CDlgDescriptionFromAlias::done(int result)
{
    if (m_previewStale)
        UpdatePreview();
    CRKDialog::done(result);
}

void CDlgDescriptionFromAlias::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    // Updates directly, so the dialog first appears with its preview filled. A call queued by an
    // earlier SetSampleText then finds nothing stale.
    UpdatePreview();
}

} // namespace QBUI
