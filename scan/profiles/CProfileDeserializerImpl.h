#pragma once
// The reader of profile streams of format version 1.0. The caller has checked signature
// and version (CProfilesManager probes every stream first).

#include "core/files/CVQFileI.h"
#include "scan/profiles/CProfile.h"
#include "scan/profiles/SProfileInfo.h"

#include <memory>

namespace VQScan {

class CProfileDeserializerImpl {
public:
    virtual ~CProfileDeserializerImpl() = default;
    virtual WORD GetFormatVersion() const;
    // Name, description and GUID from the start of the stream, and the format version;
    // false when the stream cannot give them.
    virtual bool ReadHeader(const std::shared_ptr<CVQFileI>& file, SProfileInfo& info);
    // The whole stream into the profile (cleared first); the modified flag is clear after
    // a complete read. A damaged stream answers its error; the profile then holds what
    // was read before it.
    virtual HRESULT Read(const std::shared_ptr<CVQFileI>& file, CProfile& profile);
};

} // namespace VQScan
