/*
 * Asks for one archive's password in a modal dialog. UpdateData moves the password and the
 * show-characters flag between the members and the controls, in the direction its argument gives.
 * OK is enabled from m_password and not from the edit field, so it follows the last transfer out
 * of the controls.
 */
#include "uifw/widgets/password/CDlgAskPassword.h"

#include "core/desktop/VQLaunch.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgAskPassword::CDlgAskPassword(std::wstring key, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_key(std::move(key)), m_prompt(new QLabel(tr("The archive is encrypted. Enter its password:"), this)),
      m_edit(new QLineEdit(this)), m_showCheck(new QCheckBox(tr("&Show characters"), this)), m_link(new QLabel(this))
{
    setWindowTitle(tr("Archive password"));
    QBUI::SetWidgetId(m_prompt, static_cast<int>(kPromptText));
    QBUI::SetWidgetId(m_edit, static_cast<int>(kPasswordEdit));
    QBUI::SetWidgetId(m_showCheck, static_cast<int>(kShowCharsCheck));
    QBUI::SetWidgetId(m_link, static_cast<int>(kArchiveLink));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMinimumWidth(320);
    // The link shows the archive's path; the path is text, never markup.
    m_link->setTextFormat(Qt::RichText);
    // The href only makes the text a link: OnLinkActivated ignores it and opens m_key. Without the
    // escaping, a path containing "&" or "<" could be read as markup.
    m_link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromStdWString(m_key).toHtmlEscaped()));
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    QBUI::SetWidgetId(m_ok, kIdOk);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The clicked signal comes from the user and not from setChecked, so UpdateData(false) does
    // not run this handler.
    connect(m_showCheck, &QCheckBox::clicked, this, &CDlgAskPassword::OnShowCharsClicked);
    connect(m_link, &QLabel::linkActivated, this, &CDlgAskPassword::OnLinkActivated);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_link);
    layout->addWidget(m_edit);
    layout->addWidget(m_showCheck);
    layout->addWidget(buttons);

    Support().AddUpdateHandler(kIdOk, [this](CCmdUI& ui) { ui.Enable(!m_password.empty()); });
}

void CDlgAskPassword::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    // Reset before the members go to the controls, so the box starts unchecked and the characters
    // hidden.
    m_showChars = false;
    UpdateData(false);
    // Until the first refresh OK follows the empty password too.
    Support().UpdateDialogControls();
    m_edit->setFocus();
}

bool CDlgAskPassword::UpdateData(bool save)
{
    if (save) {
        m_password = m_edit->text().toStdWString();
        m_showChars = m_showCheck->isChecked();
    } else {
        m_edit->setText(QString::fromStdWString(m_password));
        m_showCheck->setChecked(m_showChars);
        // The echo mode follows the flag in this direction only; after a save the caller sets it,
        // as OnShowCharsClicked does.
        m_edit->setEchoMode(m_showChars ? QLineEdit::Normal : QLineEdit::Password);
    }
    return true;
}

void CDlgAskPassword::OnShowCharsClicked()
{
    // This fetches the typed text along with the check box, so m_password is up to date as well.
    UpdateData(true);
    m_edit->setEchoMode(m_showChars ? QLineEdit::Normal : QLineEdit::Password);
    m_edit->update();
}

void CDlgAskPassword::OnLinkActivated()
{
    ExploreFolder(m_key);
}
