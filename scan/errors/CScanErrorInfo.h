#pragma once
// What a scan question carries beside its code and text: the item being scanned and the
// object (driver or scan service) whose failure is asked about.

#include "model/pluggable/CVQCoreObjectI.h"
#include "model/item/CVQISI.h"

#include "core/errors/VQError.h"
#include "platform/win/Guid.h"

#include <memory>

namespace VQScan {

class CScanErrorInfo : public CVQQIntI, public std::enable_shared_from_this<CScanErrorInfo> {
public:
    // {ACC35EB9-978D-47F8-A4D0-27667184C206}
    static const GUID& GetIID();

    CScanErrorInfo(CVQISPtr item, CVQCoreObjectPtr failingObject);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    const CVQISPtr& GetIS() const { return m_item; }
    const CVQCoreObjectPtr& GetFailingObject() const { return m_failingObject; }

    // The object's scan-error information; empty when it is something else.
    static std::shared_ptr<CScanErrorInfo> From(const std::shared_ptr<CVQQIntI>& object);

private:
    CVQISPtr m_item;
    CVQCoreObjectPtr m_failingObject; // may be empty
};

} // namespace VQScan
