#pragma once
// One row of the persons list: a person record of the persons module.

#include "catalog/lending/CVQCatModulePersonsI.h"

#include <memory>

namespace QBUI::Persons {

class CUIPerson {
public:
    explicit CUIPerson(CVQPersonRecordPtr record) : m_record(std::move(record)) {}

    const CVQPersonRecordPtr& GetRecord() const { return m_record; }

private:
    CVQPersonRecordPtr m_record;
};

using CUIPersonPtr = std::shared_ptr<CUIPerson>;

} // namespace QBUI::Persons
