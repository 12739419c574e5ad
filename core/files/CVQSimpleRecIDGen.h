#pragma once
// Counts record ids up from 1, for data that never meets a stored table.

#include "core/files/CVQRecIDGeneratorI.h"

#include <memory>

class CVQSimpleRecIDGen : public CVQRecIDGeneratorI {
public:
    static std::shared_ptr<CVQSimpleRecIDGen> Create();

    ULONGLONG NextID() override { return ++m_counter; }

private:
    ULONGLONG m_counter = 0;
};
