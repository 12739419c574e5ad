#pragma once
// The general page of the options sheet (command 181): open the last catalogue at start-up,
// the automatic update check and how often it is due, and whether a click on a folder of the
// catalogue tree expands it. The page reads the settings record when it is first shown and
// writes into it only when the sheet is confirmed (OnApply).

#include "uifw/widgets/dialogs/CRKPropertyPage.h"

#include <memory>

class CVQAppSettings;
class QCheckBox;
class QComboBox;

namespace QBUI {

class CDlgAppOptions : public CRKPropertyPage {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11118;
    static constexpr UINT kLoadLastCatalogCheck = 1021;
    static constexpr UINT kAutoUpdateCheck = 1022;
    static constexpr UINT kUpdatePeriodCombo = 1023;
    static constexpr UINT kExpandTreeCheck = 1024;
    // The period entries' texts, in list order; each entry's data is its place from 1 on
    // (the check is due after 1, 7 or 30 days).
    static constexpr UINT kPeriodTexts[] = {10043, 10044, 10045};

    explicit CDlgAppOptions(std::shared_ptr<CVQAppSettings> settings, QWidget* parent = nullptr);

    // Whether the page was shown (its controls were read from the settings).
    bool IsInitialised() const { return m_initialised; }
    // The sheet was confirmed: the shown values go into the settings record.
    void OnApply();
    // The automatic check was switched: the period can be chosen only while it is on.
    void OnAutoUpdateClicked();

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void FillPeriodCombo();

    std::shared_ptr<CVQAppSettings> m_settings;
    QCheckBox* m_loadLastCatalog;
    QCheckBox* m_autoUpdate;
    QComboBox* m_period;
    QCheckBox* m_expandTree;
    bool m_initialised = false;

    int m_nLoadLastCatalog = 0;
    int m_nDoAutoUpdate = 0;
    int m_nPeriodIndex = 0;
    int m_nPeriod = 1;
    int m_nExpandTreeOnClick = 0;
};

} // namespace QBUI
