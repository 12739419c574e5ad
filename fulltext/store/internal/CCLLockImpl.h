#pragma once
// A lock that lives apart from every other: always obtained when free. Writers and
// readers of one index never overlap (the engine and the service see to it), so the
// index library's write and commit locks need no lock file in the storage.

#include <CLucene.h>
#include <CLucene/store/Lock.h>

#include <string>

namespace RKIdx {

class CCLLockImpl : public lucene::store::LuceneLock {
public:
    bool obtain() override;
    void release() override { m_locked = false; }
    bool isLocked() override { return m_locked; }
    std::string toString() override { return "RKCLLock"; }
    const char* getObjectName() const override { return getClassName(); }
    static const char* getClassName() { return "RKCLLock"; }

private:
    bool m_locked = false;
};

} // namespace RKIdx
