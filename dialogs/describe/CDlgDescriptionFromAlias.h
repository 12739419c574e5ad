#pragma once
// Before descriptions are made from the selected items' aliases (command 521): the two
// steps of the conversion (separators to blanks, capitalised words) as check boxes, and a
// live preview of what the conversion makes of a sample alias (the first item's).

#include "model/access/CVQStrProcDescFromAliasImpl.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace QBUI {

class CDlgDescriptionFromAlias : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11160;
    static constexpr UINT kSeparatorsCheck = 1711;
    static constexpr UINT kCapitaliseCheck = 1712;
    static constexpr UINT kPreviewText = 10226;
    static constexpr UINT kSampleEdit = 10230;

    explicit CDlgDescriptionFromAlias(QWidget* parent = nullptr);

    void SetSampleText(const std::wstring& sample);
    // The conversion with the steps the user left switched on.
    std::shared_ptr<CVQStrProcDescFromAliasImpl> GetProcessor() const { return m_processor; }
    // What the conversion makes of the sample, shown in the preview.
    void UpdatePreview();

protected:
    void OnInitDialog() override;

private:
    std::shared_ptr<CVQStrProcDescFromAliasImpl> m_processor;
    QLineEdit* m_sample;
    QCheckBox* m_separators;
    QCheckBox* m_capitalise;
    QLabel* m_preview;
};

} // namespace QBUI
