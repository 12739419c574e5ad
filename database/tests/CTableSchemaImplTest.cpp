/*
 * Checks the small in-memory building blocks of the database layer: a table schema, the
 * translation between column type codes and type texts, and a BLOB holder. The tests share no
 * state, need no database and build their objects themselves. Bad positions, unknown types and an
 * unset BLOB are expected to answer with a marker value or an error code.
 */
#include "database/interfaces/CTableSchemaImpl.h"
#include "database/interfaces/CMemBLOBPtr.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RKDB;

TEST(CTableSchemaImpl, RefusesDuplicateColumnIdsAndIndexNames)
{
    CTableSchemaImpl schema;
    SColumnDef a;
    a.id = qbwin::CreateGuid();
    a.name = L"a";
    a.type = adBigInt;
    // The copy keeps the id of a, so the first attempt to add b fails on the id alone although its
    // name is new.
    SColumnDef b = a;
    b.name = L"b";
    EXPECT_TRUE(schema.AddColumn(a));
    EXPECT_FALSE(schema.AddColumn(b));
    b.id = qbwin::CreateGuid();
    EXPECT_TRUE(schema.AddColumn(b));
    EXPECT_EQ(schema.GetColumnCount(), 2);
    // Positions count from 0, so with two columns 2 is already one past the end. Names answer with
    // an empty text, types with -1.
    EXPECT_EQ(schema.GetColumnName(2), L"");
    EXPECT_EQ(schema.GetColumnType(-1), -1);
    SColumnDef out;
    EXPECT_FALSE(schema.GetColumn(2, out));

    // The column list ends with nullptr. It is static because the schema hands the same pointer
    // back instead of a copy, so the array has to outlive the schema.
    static const wchar_t* const cols[] = {L"a", nullptr};
    EXPECT_TRUE(schema.AddIndex({L"IDX_a", false, cols}));
    EXPECT_FALSE(schema.AddIndex({L"IDX_a", true, cols}));
    // Index names are compared by case: IDX_A is accepted beside IDX_a, which was refused the
    // second time.
    EXPECT_TRUE(schema.AddIndex({L"IDX_A", true, cols}));
    SIndexDef idx;
    ASSERT_TRUE(schema.GetIndex(1, idx));
    EXPECT_EQ(idx.columns, cols);
    EXPECT_EQ(schema.GetSchemaKind(), 2001);
}

TEST(ColumnDefs, TypeTextsBothWays)
{
    const struct {
        int code;
        const char* text;
    } toText[] = {{130, "VARCHAR"}, {2, "SMALLINT"}, {20, "BIGINT"}, {3, "INTEGER"},
                  {7, "TIMESTAMP"}, {128, "BINARY"}, {5, ""},       {-1, ""}};
    for (const auto& tc : toText)
        EXPECT_EQ(AdoTypeToText(tc.code), std::wstring(tc.text, tc.text + std::strlen(tc.text))) << tc.code;
    // Lower case is accepted for "text" but not for "varchar", so the lookup does not simply
    // ignore case.
    const struct {
        const char* text;
        int code;
    } fromText[] = {{"VARCHAR", 130}, {"text", 130}, {"TEXT", 130}, {"Varchar", -1},
                    {"varchar", -1},  {"BINARY", 128}, {"REAL", -1}};
    for (const auto& tc : fromText)
        EXPECT_EQ(AdoTypeFromText(tc.text), tc.code) << tc.text;
    EXPECT_EQ(AdoTypeFromText(nullptr), -1);
}

TEST(CMemBLOBPtr, AnswersItsInterfacesAndSharesTheBuffer)
{
    auto blob = CMemBLOBPtr::Create();
    const BYTE* data = nullptr;
    ULONGLONG size = 0;
    // Reading before a buffer has been set is an error, not an empty BLOB.
    EXPECT_EQ(blob->GetData(&data, &size), E_UNEXPECTED);
    EXPECT_EQ(blob->SetData(nullptr, 3), E_FAIL);

    auto bytes = std::make_shared<std::vector<BYTE>>(std::vector<BYTE>{1, 2, 3});
    // The buffer pointer shares ownership with the vector and points at its bytes. The use count
    // of 2 below is the local pointer plus the one kept in the BLOB.
    ASSERT_EQ(blob->SetData(BlobBuffer(bytes, bytes->data()), 3), S_OK);
    ASSERT_EQ(blob->GetData(&data, &size), S_OK);
    EXPECT_EQ(data, bytes->data()); // shared, not copied
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bytes.use_count(), 2);

    std::shared_ptr<CVQQIntI> unk = blob;
    EXPECT_EQ(VQQueryInterface<IMemBlob>(unk, IID_IMemBlob).get(), static_cast<IMemBlob*>(blob.get()));
    EXPECT_TRUE(VQQueryInterface<CVQQIntI>(unk, IID_IUnknown));
    // An interface id that the object does not know gives a null pointer.
    EXPECT_FALSE(VQQueryInterface<IMemBlob>(unk, qbwin::CreateGuid()));
    EXPECT_EQ(qbwin::GuidToString(IID_IMemBlob), L"{34E57C71-F7C9-4DEC-965C-17A76DF2F8F6}");
}
