#pragma once
// A new web link (command 137): name, description and address. A link with a scheme on the
// clipboard is offered as the address; OK is enabled only for an address of link
// characters (letters, digits and the marks of addresses, queries and fragments: no
// blanks, controls or other characters); an address without a scheme gets the guessed
// default one on OK.

#include "uifw/widgets/dialogs/CRKDialog.h"

#include <string>

class QLineEdit;
class QPushButton;

namespace QBUI {

class CVQDlgWLinkEdit : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11114;
    static constexpr UINT kNameEdit = 757;
    static constexpr UINT kDescriptionEdit = 758;
    static constexpr UINT kLinkEdit = 1001;

    explicit CVQDlgWLinkEdit(QWidget* parent = nullptr);

    // After OK:
    std::wstring GetName() const { return m_name; }
    std::wstring GetDescription() const { return m_description; }
    std::wstring GetURL() const { return m_link; }

    // Not empty, and every character an ASCII letter or digit or one of
    // ! ' ( ) * - . / : _ ~ ? = & % # + , ; @ $ [ ].
    static bool IsValidLinkText(const std::wstring& text);
    // Ends with OK for a valid address, given the default scheme when it has none.
    void accept() override;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void OnLinkChanged();

    QLineEdit* m_nameEdit;
    QLineEdit* m_descriptionEdit;
    QLineEdit* m_linkEdit;
    QPushButton* m_ok;
    std::wstring m_name;
    std::wstring m_description;
    std::wstring m_link;
    bool m_ready = false;
};

} // namespace QBUI
