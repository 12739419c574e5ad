/*
 * Checks a storage wrapper that ties an accessor's lifetime to the storages opened through it and
 * forwards calls to the inner storage. One test runs it over a folder on disk, the other over
 * memory, because only the former can give a file system path.
 */
#include "catalog/items/CVQStgAccWrapper.h"

#include "core/storage/CVQStorageFSImpl.h"
#include "database/streams/CVQStorageMemImpl.h"
#include "model/access/CVQStrProcNullImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CAccessorTestDouble.h"

#include <gtest/gtest.h>

TEST(StgAccWrapper, SubStoragesKeepTheAccessorAliveAndPassEverythingOn)
{
    ScopedTempDir dir;
    dir.Write("sub/file.txt", "abc");
    auto accessor = std::make_shared<CAccessorTestDouble>(L"Acc7Z", nullptr, std::make_shared<CVQStrProcNullImpl>());
    // A weak pointer watches the accessor without keeping it alive; once the local pointer is
    // reset, only wrappers hold it.
    std::weak_ptr<VQAcc::CAccessorI> watch = accessor;
    auto top = std::make_shared<CVQStgAccWrapper>(std::make_shared<CVQStorageFSImpl>(dir.WPath()), accessor);
    accessor.reset();

    std::shared_ptr<CVQStorageI> sub;
    ASSERT_EQ(top->CreateStorage(L"sub", VQSTG_OPEN_EXISTING, sub), S_OK);
    ASSERT_TRUE(std::dynamic_pointer_cast<CVQStgAccWrapper>(sub));
    EXPECT_EQ(top->CreateStorage(L"missing", VQSTG_OPEN_EXISTING, sub), VQ_E_STG_ELEMENT_NOT_FOUND);
    // Opened again because the failed call above was given the same output pointer.
    ASSERT_EQ(top->CreateStorage(L"sub", VQSTG_OPEN_EXISTING, sub), S_OK);
    top.reset();
    EXPECT_FALSE(watch.expired()); // the sub-storage still holds it

    SElementInfoEx info;
    ASSERT_TRUE(sub->GetElementInfo(L"file.txt", VQSTG_INFO_SIZE, &info));
    EXPECT_EQ(info.size, 3);
    auto bindable = VQQueryInterface<CVQFSBindableStorageI>(sub, IID_CVQFSBindableStorageI);
    ASSERT_TRUE(bindable);
    std::wstring path;
    ASSERT_EQ(bindable->BindToFS(L"file.txt", path), S_OK);
    EXPECT_EQ(path, dir.WPath("sub/file.txt"));
    sub.reset();
    // The interface pointer shares ownership of the sub-storage, so the accessor can go only after
    // both are released.
    bindable.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(StgAccWrapper, AnswersTheBindableInterfaceOnlyWhenTheInnerStorageDoes)
{
    auto wrapper = std::make_shared<CVQStgAccWrapper>(std::make_shared<CVQStorageMemImpl>(), nullptr);
    const std::shared_ptr<CVQStorageI> storage = wrapper;
    // The wrapper must not offer an interface that its inner storage cannot serve.
    EXPECT_FALSE(VQQueryInterface<CVQFSBindableStorageI>(storage, IID_CVQFSBindableStorageI));
    EXPECT_EQ(VQQueryInterface<CVQStorageI>(storage, IID_CVQStorageI), storage);
}
