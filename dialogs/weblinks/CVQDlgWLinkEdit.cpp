/*
 * Runs the entry of a new web link, keeping three strings in step with three edits. At the start a
 * fitting address from the clipboard is put in; after that each change of the address edit is
 * copied to m_link and decides whether OK is enabled. On OK the edits are read once more, the
 * address is checked and, if need be, given a scheme, and the caller then reads the strings.
 */
#include "dialogs/weblinks/CVQDlgWLinkEdit.h"

#include "core/desktop/CClipboardHlpr.h"
#include "core/text/VQUrlHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace QBUI {

namespace {

QLineEdit* WebLinkEdit(QWidget* parent, UINT id)
{
    auto* edit = new QLineEdit(parent);
    edit->setMinimumWidth(320);
    QBUI::SetWidgetId(edit, static_cast<int>(id));
    return edit;
}

} // namespace

CVQDlgWLinkEdit::CVQDlgWLinkEdit(QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_nameEdit(WebLinkEdit(this, kNameEdit)),
      m_descriptionEdit(WebLinkEdit(this, kDescriptionEdit)), m_linkEdit(WebLinkEdit(this, kLinkEdit))
{
    setObjectName(QStringLiteral("webLinkEdit"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_linkEdit, &QLineEdit::textChanged, this, [this] { OnLinkChanged(); });

    auto* form = new QFormLayout;
    form->addRow(tr("&Address:"), m_linkEdit);
    form->addRow(tr("&Name:"), m_nameEdit);
    form->addRow(tr("&Description:"), m_descriptionEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool CVQDlgWLinkEdit::IsValidLinkText(const std::wstring& text)
{
    // Besides the plain address characters, the marks that queries, fragments, escapes,
    // user parts and bracketed hosts need.
    constexpr std::wstring_view kLinkMarks = L"?=&%#+,;@$[]";
    // Each character is tested alone, as a string of one: a?b passes because the question mark is
    // among the marks, while a blank between a and b refuses the whole text.
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](wchar_t c) {
        return IsPlainUrlText(std::wstring(1, c)) || kLinkMarks.find(c) != std::wstring_view::npos;
    });
}

void CVQDlgWLinkEdit::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    std::wstring clipboard;
    // All three tests must hold. A copied word such as note has valid characters but no scheme, so
    // it is not offered and m_link stays empty.
    if (CClipboardHlpr(this).GetText(clipboard) && IsValidLinkText(clipboard) && HasUrlScheme(clipboard))
        m_link = clipboard;
    UpdateData(false);
    // Set only after the edits are filled, so the signals of that filling are ignored. The direct
    // call that follows is needed because setting an empty text on an empty edit sends no signal,
    // and OK would stay enabled.
    m_ready = true;
    OnLinkChanged();
}

void CVQDlgWLinkEdit::OnLinkChanged()
{
    if (!m_ready)
        return;
    m_link = m_linkEdit->text().toStdWString();
    m_ok->setEnabled(IsValidLinkText(m_link));
}

bool CVQDlgWLinkEdit::UpdateData(bool save)
{
    if (!save) {
        m_nameEdit->setText(QString::fromStdWString(m_name));
        m_descriptionEdit->setText(QString::fromStdWString(m_description));
        m_linkEdit->setText(QString::fromStdWString(m_link));
        return true;
    }
    // Also runs at idle time: the texts only.
    m_name = m_nameEdit->text().toStdWString();
    m_description = m_descriptionEdit->text().toStdWString();
    m_link = m_linkEdit->text().toStdWString();
    return true;
}

void CVQDlgWLinkEdit::accept()
{
    UpdateData(true);
    // OK may come from Return while the address is refused.
    if (!IsValidLinkText(m_link))
        return;
    // A failed guess leaves the address as typed.
    if (!HasUrlScheme(m_link))
        UrlApplyScheme(m_link);
    QDialog::accept();
}

} // namespace QBUI
