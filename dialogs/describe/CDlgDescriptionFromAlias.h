#pragma once
// Before descriptions are made from the selected items' aliases (command 521): the two
// steps of the conversion (separators to blanks, capitalised words) as check boxes, and a
// live preview of what the conversion makes of a sample alias (the first item's).
//
// The preview follows every change, but is brought up to date once per turn of the event
// loop: a change marks it stale and queues one update, which shows the latest sample and
// options (a user sees nothing in between). Closing the dialog, and reading its conversion,
// bring it up to date first.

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

    // processor: the conversion to configure and preview; empty makes a new one. Its two
    // steps start switched on, as the check boxes do.
    explicit CDlgDescriptionFromAlias(QWidget* parent = nullptr,
                                      std::shared_ptr<CVQStrProcDescFromAliasImpl> processor = nullptr);

    // The sample shown in the edit and previewed (both at the next update).
    void SetSampleText(const std::wstring& sample);
    // The conversion with the steps the user left switched on; the preview is brought up to
    // date first.
    std::shared_ptr<CVQStrProcDescFromAliasImpl> GetProcessor();
    // What the conversion makes of the latest sample, shown in the preview now.
    void UpdatePreview();

    // The preview is brought up to date before the dialog closes.
    void done(int result) override;

protected:
    void OnInitDialog() override;

private:
    // The preview no longer shows the latest sample and options: one update is queued,
    // unless one is already.
    void PreviewIsStale();

    std::shared_ptr<CVQStrProcDescFromAliasImpl> m_processor;
    QLineEdit* m_sample;
    QCheckBox* m_separators;
    QCheckBox* m_capitalise;
    QLabel* m_preview;
    // The latest sample; the edit shows it unless m_sampleInEdit is false.
    std::wstring m_sampleText;
    bool m_sampleInEdit = true;
    // Set while the update puts the sample into the edit: that is no change by the user.
    bool m_showingSample = false;
    bool m_previewStale = false;
    bool m_updateQueued = false;
};

} // namespace QBUI
