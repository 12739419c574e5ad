#pragma once
// The rows of a catalogue folder: its children.

#include "views/list/rows/CISListDataAccessBaseImpl.h"

namespace QBUI {

class CISListDataAccessISImpl : public CISListDataAccessBaseImpl {
public:
    using CISListDataAccessBaseImpl::CISListDataAccessBaseImpl;

    // Makes the folder current and its children the rows.
    void SetFolder(const CVQISPtr& folder);
    // False while no folder is set.
    bool GetFolder(CVQISPtr& folder) const;

private:
    CVQISPtr m_folder;
};

} // namespace QBUI
