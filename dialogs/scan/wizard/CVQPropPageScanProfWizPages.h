/*
 * Builds the wizard from one base class, which holds the shared profile and sets the texts, and
 * five pages that differ in their controls, buttons and next page. Pages exchange answers in two
 * ways: through the profile, and through the level page, which the formats and review pages read
 * directly by reference. That level is thus current even before it has been applied to the
 * profile, but the level page must outlive both readers. The widget ids are public constants, and
 * their values have to match the dialog templates' controls.
 */
#pragma once
// The five pages of the new-profile wizard over the wizard's own profile: item kinds,
// formats and archives, descriptions and previews, full-text index, and the review. Each
// page writes its answers into the profile when it is left (the item-kinds page only by
// Next); Next follows the level of item kinds (ProfileWizardSteps.h).

#include "dialogs/scan/wizard/ProfileWizardSteps.h"
#include "fulltext/extract/CIFilterRegistry.h"
#include "uifw/widgets/dialogs/CRKPropertyPage.h"

#include <functional>
#include <memory>
#include <vector>

class CRKPropertySheet;
class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPushButton;

namespace XTPExt {
class CMarkupPane;
}

namespace QBUI {

// Each page shares ownership of the profile, so it stays alive while a page or the wizard's caller
// still holds it.
class CVQPropPageScanProfWizBase : public CRKPropertyPage {
    Q_OBJECT
public:
    CVQPropPageScanProfWizBase(std::shared_ptr<VQScan::CProfile> profile, UINT templateId);
    const std::shared_ptr<VQScan::CProfile>& GetProfile() const { return m_profile; }

protected:
    // Control texts, the page's text and the wizard's header title and subtitle.
    void OnInitDialog() override;
    // Gives write access from const methods too, since a const shared_ptr does not make its object
    // const. The constructor has checked the pointer.
    VQScan::CProfile& Profile() const { return *m_profile; }

private:
    std::shared_ptr<VQScan::CProfile> m_profile;
};

class CVQPropPageScanProfWizISPDLevel : public CVQPropPageScanProfWizBase {
    Q_OBJECT
public:
    // The three radio buttons take 1902 to 1904, the level being the offset.
    static constexpr int kIdFirstLevel = 1902;
    explicit CVQPropPageScanProfWizISPDLevel(std::shared_ptr<VQScan::CProfile> profile);
    int GetLevel() const;
    void SetLevel(int level);
    // Worked out from the radio buttons at the time of the call, so it does not depend on
    // OnWizardLeave having run.
    UINT GetWizardNextPage() const override { return ProfWiz::NextPage(ProfWiz::kPageItemKinds, GetLevel()); }
    bool OnWizardLeave(bool forward) override;

protected:
    // The first page has no Back button.
    DWORD GetWizardButtons() const override { return PSWIZB_NEXT; }

private:
    QButtonGroup* m_levels;
};

class CVQPropPageScanProfWizISPDSettings : public CVQPropPageScanProfWizBase {
    Q_OBJECT
public:
    // These ids do not follow the order on screen; the constructor stacks images, MP3, video and
    // archives, then the type list.
    static constexpr int kIdImages = 1909;
    static constexpr int kIdArchives = 1910;
    static constexpr int kIdArchiveTypes = 1911;
    static constexpr int kIdVideo = 1912;
    static constexpr int kIdMp3 = 1914;
    static constexpr int kIdCheckAll = 1924;
    static constexpr int kIdClearAll = 1925;
    CVQPropPageScanProfWizISPDSettings(std::shared_ptr<VQScan::CProfile> profile,
                                       const CVQPropPageScanProfWizISPDLevel& level);
    bool OnSetActive() override;
    // Asks the level page for its present level, as the choice made there also decides what
    // follows this page.
    UINT GetWizardNextPage() const override { return ProfWiz::NextPage(ProfWiz::kPageFormats, m_level.GetLevel()); }
    bool OnWizardLeave(bool forward) override;

protected:
    DWORD GetWizardButtons() const override { return PSWIZB_BACK | PSWIZB_NEXT; }

private:
    void UpdateEnabling();
    void CheckAll(bool checked);

    // A plain reference without ownership; the page it refers to must not be destroyed first.
    const CVQPropPageScanProfWizISPDLevel& m_level;
    QCheckBox* m_images;
    QCheckBox* m_archives;
    QCheckBox* m_video;
    QCheckBox* m_mp3;
    QListWidget* m_types;
    QPushButton* m_checkAll;
    QPushButton* m_clearAll;
};

class CVQPropPageScanProfWizScanServices : public CVQPropPageScanProfWizBase {
    Q_OBJECT
public:
    // The boxes use the ids from here to 1921, so an eighth one would collide with kIdDocuments,
    // 1922.
    static constexpr int kIdFirstCheck = 1915;
    explicit CVQPropPageScanProfWizScanServices(std::shared_ptr<VQScan::CProfile> profile);
    bool OnSetActive() override;
    bool OnWizardLeave(bool forward) override;

protected:
    DWORD GetWizardButtons() const override { return PSWIZB_BACK | PSWIZB_NEXT; }

private:
    // In the order of the service table in the source file; the index is the sole link between a
    // box and its service.
    std::vector<QCheckBox*> m_checks;
};

class CVQPropPageScanProfWizFTIdx : public CVQPropPageScanProfWizBase {
    Q_OBJECT
public:
    static constexpr int kIdDocuments = 1922;
    static constexpr int kIdInArchives = 1923;
    static constexpr int kIdTypes = 1927;
    // The full-text page's list buttons have ids of their own, apart from 1924 and 1925 on the
    // formats page.
    static constexpr int kIdCheckAll = 1934;
    static constexpr int kIdClearAll = 1935;
    // Fills the installed document filters (one record per file type may repeat an
    // extension); the program's asks the filter registry.
    using FilterListLoader = std::function<void(std::vector<SIFilterInfo>&)>;
    // An empty loader is replaced by the one that reads the installed filters; it is called in
    // OnInitDialog, not in the constructor.
    CVQPropPageScanProfWizFTIdx(std::shared_ptr<VQScan::CProfile> profile, FilterListLoader loader = {});
    bool OnSetActive() override;
    bool OnWizardLeave(bool forward) override;

protected:
    void OnInitDialog() override;
    DWORD GetWizardButtons() const override { return PSWIZB_BACK | PSWIZB_NEXT; }

private:
    void UpdateEnabling();

    FilterListLoader m_loader;
    // Distinct, non-empty extensions; each row of m_types stores its index into this vector.
    std::vector<std::wstring> m_extensions;
    QCheckBox* m_documents;
    QCheckBox* m_inArchives;
    QListWidget* m_types;
    QPushButton* m_checkAll;
    QPushButton* m_clearAll;
};

class CVQPropPageScanProfWizFinalReview : public CVQPropPageScanProfWizBase {
    Q_OBJECT
public:
    CVQPropPageScanProfWizFinalReview(std::shared_ptr<VQScan::CProfile> profile,
                                      const CVQPropPageScanProfWizISPDLevel& level);
    bool OnSetActive() override;
    XTPExt::CMarkupPane* GetPane() const { return m_pane; }

protected:
    void OnInitDialog() override;
    // The last page offers Finish in place of Next.
    DWORD GetWizardButtons() const override { return PSWIZB_BACK | PSWIZB_FINISH; }

private:
    const CVQPropPageScanProfWizISPDLevel& m_level;
    // Created in the constructor as a child of the page, so Qt deletes it with the page; GetPane()
    // lends it out.
    XTPExt::CMarkupPane* m_pane = nullptr;
};

// The five pages in their order, on the wizard profile.
void AddScanProfileWizardPages(CRKPropertySheet& sheet, const std::shared_ptr<VQScan::CProfile>& wizardProfile,
                               CVQPropPageScanProfWizFTIdx::FilterListLoader loader = {});

} // namespace QBUI
