#pragma once
// The writer of profile streams (format version 1.0): the file is emptied and the whole
// profile written from its start. Properties of an option set are written in ascending id
// order, so that one profile always gives the same bytes.

#include "core/archive/CVQCADataWriteI.h"
#include "core/files/CVQFileI.h"
#include "scan/profiles/CProfile.h"

#include <memory>

namespace VQScan {

class CProfileSerializer {
public:
    // S_OK, or the error of the failing file call or write (nothing is thrown).
    static HRESULT Serialize(const std::shared_ptr<CVQFileI>& file, const CProfile& profile);

private:
    static void _SerializeSpaceBlock(CVQCADataWriteI& out, const SSpaceBlock& block);
};

} // namespace VQScan
