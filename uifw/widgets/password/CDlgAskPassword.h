#pragma once

// The dialog that asks for the password of an encrypted archive. OK is enabled only while
// the password is not empty; the check box shows the typed characters; the link opens the
// file manager on the archive's folder.

#include "uifw/widgets/dialogs/CRKDialog.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgAskPassword : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 40005;
    static constexpr UINT kPasswordEdit = 41411;
    static constexpr UINT kPromptText = 41412;
    static constexpr UINT kShowCharsCheck = 41414;
    static constexpr UINT kArchiveLink = 41416;

    explicit CDlgAskPassword(std::wstring key, QWidget* parent = nullptr);

    // The password typed, after the dialog closed.
    std::wstring GetPassword() const { return m_password; }
    const std::wstring& GetKey() const { return m_key; }

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void OnShowCharsClicked();
    void OnLinkActivated();

    std::wstring m_key;
    std::wstring m_password;
    bool m_showChars = false;
    QLabel* m_prompt;
    QLineEdit* m_edit;
    QCheckBox* m_showCheck;
    QLabel* m_link;
    QPushButton* m_ok;
};
