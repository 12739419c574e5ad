/*
 * Builds a modal message box with numbered buttons and returns the number of the one clicked. The
 * setters fill m_box directly, except for the two texts and the hyperlink choice, which wait for
 * DoModal: ApplyTexts can place and format them only when all three are known. Button numbers are
 * kept on the widgets through SetWidgetId, and both the lookups and the final answer read them
 * back. A hook shared by all dialogs can answer a box without a user.
 */
#include "platform/ui/taskdialog/CTaskDialog.h"

#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace QBUI {

namespace {

CTaskDialog::AutoAnswerHook& Hook()
{
    static CTaskDialog::AutoAnswerHook hook;
    return hook;
}

struct SCommonButton {
    int id;
    QMessageBox::StandardButton button;
};

// Pairs the command ids with Qt's standard buttons, whose texts and roles Qt supplies.
// AddCommonButton ignores an id that is not listed.
constexpr SCommonButton kCommonButtons[] = {
    {kIdOk, QMessageBox::Ok},       {kIdCancel, QMessageBox::Cancel}, {kIdAbort, QMessageBox::Abort},
    {kIdRetry, QMessageBox::Retry}, {kIdIgnore, QMessageBox::Ignore}, {kIdYes, QMessageBox::Yes},
    {kIdNo, QMessageBox::No},
};

QAbstractButton* FindButton(QMessageBox& box, int id)
{
    for (QAbstractButton* button : box.buttons()) {
        if (TaskDialogButtonId(button) == id)
            return button;
    }
    return nullptr;
}

} // namespace

int TaskDialogButtonId(const QAbstractButton* button)
{
    return WidgetId(button);
}

bool ClickTaskDialogButton(QMessageBox& box, int id)
{
    QAbstractButton* button = FindButton(box, id);
    if (!button)
        return false;
    // Acts like a user's click, so the box closes with this button as its answer. True means only
    // that the button exists: click() does nothing on a disabled one.
    button->click();
    return true;
}

CTaskDialog::CTaskDialog(QWidget* owner) : m_box(owner)
{
    // Keeps names and other text from being read as markup; ApplyTexts switches only the content
    // to rich text, and only when hyperlinks are on.
    m_box.setTextFormat(Qt::PlainText);
    m_box.setIcon(QMessageBox::NoIcon);
}

CTaskDialog::~CTaskDialog() = default;

void CTaskDialog::SetAutoAnswerHook(AutoAnswerHook hook)
{
    Hook() = std::move(hook);
}

void CTaskDialog::SetWindowTitle(const QString& title)
{
    m_box.setWindowTitle(title);
}

void CTaskDialog::SetMainInstruction(const QString& text)
{
    m_instruction = text;
}

void CTaskDialog::SetContent(const QString& text)
{
    m_content = text;
}

void CTaskDialog::SetMainIcon(Icon icon)
{
    switch (icon) {
    case Icon::Error: m_box.setIcon(QMessageBox::Critical); break;
    case Icon::Warning: m_box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: m_box.setIcon(QMessageBox::Information); break;
    case Icon::Question: m_box.setIcon(QMessageBox::Question); break;
    case Icon::None: m_box.setIcon(QMessageBox::NoIcon); break;
    }
}

void CTaskDialog::AddButton(const QString& text, int id)
{
    // Cancel keeps its role so that Escape and the close button answer with it.
    QPushButton* button = m_box.addButton(text, id == kIdCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    SetWidgetId(button, id);
    // Set explicitly, so Escape answers with this button whatever other buttons the box has.
    if (id == kIdCancel)
        m_box.setEscapeButton(button);
}

void CTaskDialog::AddCommonButton(int id)
{
    for (const SCommonButton& common : kCommonButtons) {
        if (common.id != id)
            continue;
        QPushButton* button = m_box.addButton(common.button);
        SetWidgetId(button, id);
        if (id == kIdCancel)
            m_box.setEscapeButton(button);
        return;
    }
}

void CTaskDialog::SetDefaultButton(int id)
{
    // The button must have been added already; for an unknown id the default stays as it was.
    if (auto* button = qobject_cast<QPushButton*>(FindButton(m_box, id)))
        m_box.setDefaultButton(button);
}

void CTaskDialog::SetVerificationText(const QString& text)
{
    // Made without a parent, because the box takes ownership in setCheckBox.
    auto* check = new QCheckBox(text);
    check->setChecked(false);
    m_box.setCheckBox(check);
}

bool CTaskDialog::IsVerificationChecked() const
{
    const QCheckBox* check = m_box.checkBox();
    return check && check->isChecked();
}

void CTaskDialog::EnableHyperlinks(bool enable)
{
    m_hyperlinks = enable;
}

void CTaskDialog::OnHyperlinkClicked(const QString& /*href*/) {}

void CTaskDialog::ApplyTexts()
{
    const bool hasInstruction = !m_instruction.isEmpty();
    // Content without an instruction moves up into the main text, so the box does not show an
    // empty heading.
    m_box.setText(hasInstruction ? m_instruction : m_content);
    m_box.setInformativeText(hasInstruction ? m_content : QString());

    // Looked up after the texts are set, because Qt makes the informative label only once there is
    // informative text. The names are Qt's internal object names; if a label is not found, its
    // formatting is skipped and the box still works.
    auto* mainLabel = m_box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* infoLabel = m_box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (mainLabel && hasInstruction) {
        QFont font = mainLabel->font();
        font.setBold(true);
        // A 10 point font becomes 12 point, so the instruction stands out as a heading.
        font.setPointSizeF(font.pointSizeF() * 1.2);
        mainLabel->setFont(font);
    }
    // With an instruction the content is in the informative label, otherwise in the main one; the
    // link settings must go to whichever holds it.
    QLabel* contentLabel = hasInstruction ? infoLabel : mainLabel;
    if (infoLabel && infoLabel != contentLabel)
        infoLabel->setTextFormat(Qt::PlainText);
    if (!contentLabel)
        return;
    // Never let the toolkit open a link by itself: a link goes to our handler or nowhere.
    contentLabel->setOpenExternalLinks(false);
    if (!m_hyperlinks) {
        contentLabel->setTextFormat(Qt::PlainText);
        return;
    }
    contentLabel->setTextFormat(Qt::RichText);
    contentLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    QObject::connect(contentLabel, &QLabel::linkActivated, &m_box,
                     [this](const QString& href) { OnHyperlinkClicked(href); });
}

int CTaskDialog::DoModal()
{
    ApplyTexts();
    if (Hook()) {
        // The timer fires only once exec() runs its event loop, so it has to be set up before that
        // call, and the hook then finds the box open. The hook is copied, so replacing it
        // meanwhile does not affect this dialog. The guarded pointer is tested again after the
        // hook, which may have closed or destroyed the box.
        QPointer<QMessageBox> box(&m_box);
        AutoAnswerHook hook = Hook();
        QTimer::singleShot(0, &m_box, [box, hook] {
            if (!box)
                return;
            hook(*box);
            // A box the hook left open would wait for a user who is not there.
            if (box && box->isVisible())
                box->done(QDialog::Rejected);
        });
    }
    m_box.exec();
    const int id = TaskDialogButtonId(m_box.clickedButton());
    // An id of 0 is answered as kIdCancel, even when the box has no Cancel button, so callers must
    // be ready for that answer.
    return id != 0 ? id : kIdCancel;
}

} // namespace QBUI
