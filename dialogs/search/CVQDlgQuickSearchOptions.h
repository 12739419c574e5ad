#pragma once
// The options of the quick search, as a popup under the quick-search box: the search type
// (terms or a query text), the term kind and the fields searched for terms, the result
// limit and whether a results view is reused. Every change goes at once into the
// catalogue-search model; when the popup closes (it lost the focus, or Escape) the model
// also writes its values into the settings.
//
// The popup is made once and hidden, never destroyed, between showings: the model is read
// into it when it is made, and its controls keep their own state afterwards. The help
// button shows the help's topic of the quick search (while the program has its help); the
// field list's tooltip names every checked field. GUI thread only.

#include "uifw/widgets/dialogs/CRKDialog.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class CVQAppModelCatSearchImpl;
class CVQSearchEngine;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace XTPExt {
class CCheckComboBox;
}

class CVQDlgQuickSearchOptions : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11164;
    // Search type: terms (1751), query text (1752); term kind: 1753 (0), 1754 (1).
    static constexpr UINT kCtlTypeTerms = 1751;
    static constexpr UINT kCtlTypeQuery = 1752;
    static constexpr UINT kCtlTermKind0 = 1753;
    static constexpr UINT kCtlTermKind1 = 1754;
    static constexpr UINT kCtlFields = 1757;
    static constexpr UINT kCtlReuse = 768;
    static constexpr UINT kCtlLimit = 772;
    static constexpr UINT kBtnHelp = 809;
    static constexpr UINT kBtnCheckAll = 10216;
    // The icons of the check-all and help buttons.
    static constexpr UINT kIconCheckAll = 286;
    static constexpr UINT kIconHelp = 201;
    // The help topic of the quick search.
    static constexpr UINT kHelpTopic = 5006;
    // The model's search types.
    static constexpr DWORD kTypeTerms = 1;
    static constexpr DWORD kTypeQuery = 3;
    // The limit entry without a limit.
    static constexpr int kUnlimited = -1;

    struct SField {
        std::wstring name;        // as TermProperties holds it
        std::wstring displayName; // as the list shows it
    };

    CVQDlgQuickSearchOptions(std::shared_ptr<CVQAppModelCatSearchImpl> model, std::vector<SField> fields,
                             QWidget* parent = nullptr);
    ~CVQDlgQuickSearchOptions() override;

    // The search engine's fields, in its order.
    static std::vector<SField> SearchFieldsOf(const CVQSearchEngine& engine);
    // Where the popup goes: at the left of the bar that holds the button, moved left to end
    // at the desktop's right edge; below the bar when the bar's top lies in the upper half
    // of the desktop, else above it.
    static QPoint PopupPosition(const QRect& bar, const QSize& popup, const QRect& desktop);

    // Once, when the popup is made: remembers the button and reads the reuse flag, the search
    // type and the term kind from the model.
    void ShowPopup(QWidget* optionsButton);
    // Places the popup by the bar that holds the options button (the command bars may have
    // been made again since) and shows it.
    void PlaceAndShow(QWidget* optionsButton);
    // The controls' values into the model, and with save the model into the settings.
    void ApplyToModel(bool save);

    void reject() override;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void FillFieldList();
    void FillLimits();
    void SelectLimitFromModel();
    void CheckFieldsFromText(const std::wstring& text);
    std::wstring StoreCheckedFields() const;
    void UpdateTermControls();
    void UpdateFieldsTooltip();
    void OnChanged();

    std::shared_ptr<CVQAppModelCatSearchImpl> m_model;
    std::vector<SField> m_fields;
    int m_searchType = 0;
    int m_termKind = 0;
    bool m_reuse = false;
    QPointer<QWidget> m_optionsButton;
    QButtonGroup* m_typeGroup;
    QButtonGroup* m_kindGroup;
    QCheckBox* m_reuseBox;
    XTPExt::CCheckComboBox* m_fieldList;
    QComboBox* m_limit;
    QPushButton* m_help;
    QPushButton* m_checkAll;
};
