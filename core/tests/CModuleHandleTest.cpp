/*
 * Follows one CModuleHandle through a failed load, a real one, symbol lookup, moves and Free,
 * using the system's math library. At each step the handle's truth value shows whether it holds a
 * module.
 */
#include "core/resources/CModuleHandle.h"
#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(CModuleHandle, LoadsFindsAndFrees)
{
    CModuleHandle module;
    std::wstring error;
    EXPECT_FALSE(module.Load(L"/nonexistent/libnothing.so", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(module);

    ASSERT_TRUE(module.Load(L"libm.so.6"));
    using Cos = double (*)(double);
    auto cosine = reinterpret_cast<Cos>(module.GetSymbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(module.GetSymbol("no_such_symbol_here"), nullptr);

    // The folder of a loaded module is where its file lies.
    const std::wstring folder = GetModuleFolder(module.Get());
    // With an empty folder the path below would become "/libm.so.6", a file in the root folder.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(qbwin::WideToUtf8(folder) + "/libm.so.6"));

    CModuleHandle other(std::move(module));
    // A move leaves its source empty, so only one handle holds the module.
    EXPECT_FALSE(module);
    EXPECT_TRUE(other);
    module = std::move(other);
    EXPECT_TRUE(module);
    module.Free();
    EXPECT_FALSE(module);
}
