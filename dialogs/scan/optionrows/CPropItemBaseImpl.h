#pragma once
// The base of the option rows: a row shows one option (or two, for a size) that the edited
// scan profile keeps for one core object, in one space's list (empty: the default list).
// Reading without an entry in the profile shows the object's default options and adds
// nothing; only Apply of a changed value adds the object's entry.

#include "scan/profiles/CProfile.h"
#include "uifw/propgrid/CPropItemI.h"

#include <memory>
#include <string>

namespace QBUI::COProps {

// What the rows of one core object are made for.
struct SRowBuildContext {
    std::wstring spaceName;
    std::wstring objectName;
    std::shared_ptr<VQScan::CProfile> profile;
};

class CPropItemBaseImpl : public CPropItemI {
public:
    // Caption and description come from their language strings (CVQRCError when missing).
    CPropItemBaseImpl(const SRowBuildContext& context, UINT captionId, UINT descriptionId, UINT categoryId);

    // Option rows are not looked up by their grid item.
    UINT GetID() const override { return 0; }
    UINT GetCategoryID() const override { return m_categoryId; }
    // The options are only read when the grid item is made.
    void Refresh() override {}

protected:
    // The object's option set in the row's space; with addIfMissing the profile gains the
    // object's entry when it has none (else the set is a copy of the defaults).
    CVQPropSetPtr ReadOptions(bool addIfMissing) const;
    // The grid item made by a subclass takes the row's caption and description.
    void SetTexts(CPropGridItem& item) const;
    VQScan::CProfile& Profile() const { return *m_profile; }

private:
    std::wstring m_spaceName;
    std::wstring m_objectName;
    std::shared_ptr<VQScan::CProfile> m_profile;
    std::wstring m_caption;
    std::wstring m_description;
    UINT m_categoryId;
};

} // namespace QBUI::COProps
