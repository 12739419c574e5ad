#pragma once
// What a report runs over: the items, whether the items below them count, the owner
// window, the step that prepares the template, and the data set's name. (Not the catalogue's
// data-source description of the same name: this one lives in ISReport.)

#include "services/reports/CFRTemplateModifierI.h"

#include "model/collections/CVQISCol.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ISReport {

class CVQDataSourceInfoI {
public:
    virtual ~CVQDataSourceInfoI() = default;
    virtual std::shared_ptr<const CVQISCol> GetItems() const = 0;
    virtual bool GetIncludeSubitems() const = 0;
    virtual std::uintptr_t GetOwnerWindow() const = 0;
    virtual CFRTemplateModifierPtr GetTemplateModifier() const = 0;
    virtual const std::wstring& GetName() const = 0;
};

} // namespace ISReport
