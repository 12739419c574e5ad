// Values of old catalogue files: the settings rows of a Jet database (name and value bytes),
// read through the Jet settings file, and the stored text forms of both catalogue kinds.

#include "database/settings/CVQSettingsFileADOImpl.h"
#include "database/settings/VQSettingsValueForm.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

#include <vector>

namespace {

struct SRow {
    std::wstring name;
    std::string value;
};

// Rows as the Jet reader hands them over.
class CRowsReader : public RKDB::CJetTableReaderI {
public:
    explicit CRowsReader(std::vector<SRow> rows) : m_rows(std::move(rows)) {}
    HRESULT ScanRows(const RowVisitor& visit) override
    {
        for (const SRow& row : m_rows)
            if (!visit(row.name, reinterpret_cast<const BYTE*>(row.value.data()), row.value.size()))
                break;
        return S_OK;
    }

private:
    std::vector<SRow> m_rows;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qbfuzz::CInput input(data, size);
    std::vector<SRow> rows;
    while (!input.Empty()) {
        SRow row;
        row.name = qbwin::Utf8ToWide(input.Bytes());
        row.value = input.Bytes();
        rows.push_back(std::move(row));
    }
    for (const SRow& row : rows) {
        const auto* bytes = reinterpret_cast<const BYTE*>(row.value.data());
        std::wstring text;
        if (VQSettingsValueForm::DecodeCatalogText(bytes, row.value.size(), text)) {
            // What this program writes reads back as the same text.
            const std::vector<BYTE> encoded = VQSettingsValueForm::EncodeText(text);
            std::wstring again;
            QB_FUZZ_CHECK(VQSettingsValueForm::DecodeCatalogText(encoded.data(), encoded.size(), again));
            QB_FUZZ_CHECK(again == text);
        }
        VQSettingsValueForm::DecodeJetText(bytes, row.value.size(), text);
    }

    CVQSettingsFileADOImpl settings(std::make_shared<CRowsReader>(rows));
    std::wstring name;
    WORD type = 0;
    DWORD valueSize = 0;
    for (DWORD i = 0; i < 64 && settings.EnumValues(i, &name, &type, &valueSize); ++i) {
        std::wstring text;
        settings.GetString(name, text);
        BYTE buffer[64];
        DWORD bufferSize = sizeof buffer;
        settings.GetBinary(name, buffer, bufferSize);
    }
    for (const SRow& row : rows) {
        std::wstring text;
        settings.GetString(row.name, text);
    }
    QB_FUZZ_CHECK(!settings.SetString(L"CatEngineVersion", L"x"));
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    // A Jet value is the catalogue form with two more 16-bit units behind the text.
    auto jet = [](const std::wstring& text) {
        std::vector<BYTE> v = VQSettingsValueForm::EncodeText(text);
        v.insert(v.end(), {0, 0, 0, 0});
        return std::string(v.begin(), v.end());
    };
    qbfuzz::COutput out;
    out.Bytes("CatEngineVersion");
    out.Bytes(jet(L"VQMDBv1_2"));
    out.Bytes("CatalogGUID");
    out.Bytes(jet(L"{6BF52A52-394A-11D3-B153-00C04F79FAA6}"));
    out.Bytes("catengineversion");
    out.Bytes(jet(L"VQMDBv1"));
    out.Bytes("Empty");
    out.Bytes("");
    sink.Add("old-catalogue-settings", out.Get());
}
