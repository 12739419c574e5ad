#include "services/startup/ServicesStartup.h"

#include "model/access/CAccessorFactory.h"
#include "model/coreobjects/CoreObjectPools.h"

#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include <gtest/gtest.h>

namespace {

// The start-up runs once per process: it starts the engine's core objects with the
// program's password prompt.
TEST(ServicesStartupTest, TheStartUpStartsTheCoreObjectsWithThePrompt)
{
    const auto prompt = std::make_shared<CRKGetPasswordNoUIImpl>();
    ASSERT_TRUE(InitServiceObjects(prompt));
    EXPECT_EQ(VQAcc::CAccessorFactory::Instance().GetPasswordPrompt(), prompt);
    EXPECT_NE(GetISPDPool().GetByName(L"DrvFSDirectory"), nullptr);
}

} // namespace
