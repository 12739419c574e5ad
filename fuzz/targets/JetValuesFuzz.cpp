// Values of old catalogue files: the settings rows of a Jet database (name and value bytes),
// read through the Jet settings file, and the stored text forms of both catalogue kinds.

#include "testsupport/database/CJetRowsFake.h"
#include "database/settings/CVQSettingsFileADOImpl.h"
#include "database/settings/VQSettingsValueForm.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qbfuzz::CInput input(data, size);
    auto reader = std::make_shared<CJetRowsFake>();
    // The input is a run of pairs, name then value, so the seeds must write their pieces in that
    // order. The name is converted from UTF-8, while the value stays raw bytes.
    while (!input.Empty()) {
        CJetRowsFake::SRow row;
        row.name = qbwin::Utf8ToWide(input.Bytes());
        const std::string value = input.Bytes();
        row.value.assign(value.begin(), value.end());
        reader->rows.push_back(std::move(row));
    }
    for (const CJetRowsFake::SRow& row : reader->rows) {
        const BYTE* bytes = row.value.data();
        std::wstring text;
        // Only the text is compared after the round trip, since the stored bytes may be another
        // form of the same text than the one EncodeText writes.
        if (VQSettingsValueForm::DecodeCatalogText(bytes, row.value.size(), text)) {
            // What this program writes reads back as the same text.
            const std::vector<BYTE> encoded = VQSettingsValueForm::EncodeText(text);
            std::wstring again;
            QB_FUZZ_CHECK(VQSettingsValueForm::DecodeCatalogText(encoded.data(), encoded.size(), again));
            QB_FUZZ_CHECK(again == text);
        }
        // Any bytes may come here, so the result is not checked; the call only has to survive
        // them.
        VQSettingsValueForm::DecodeJetText(bytes, row.value.size(), text);
    }

    CVQSettingsFileADOImpl settings(reader);
    std::wstring name;
    WORD type = 0;
    DWORD valueSize = 0;
    // The cap of 64 bounds the work for an input with very many rows.
    for (DWORD i = 0; i < 64 && settings.EnumValues(i, &name, &type, &valueSize); ++i) {
        std::wstring text;
        settings.GetString(name, text);
        BYTE buffer[64];
        // Set anew for each value, so that every call starts with the full 64 bytes; a longer
        // value meets a buffer too small for it.
        DWORD bufferSize = sizeof buffer;
        settings.GetBinary(name, buffer, bufferSize);
    }
    // Asking by the rows' own names also reaches rows past the cap above and names that occur
    // twice.
    for (const CJetRowsFake::SRow& row : reader->rows) {
        std::wstring text;
        settings.GetString(row.name, text);
    }
    QB_FUZZ_CHECK(!settings.SetString(L"CatEngineVersion", L"x"));
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    auto jet = [](const std::u16string& text) {
        const std::vector<BYTE> v = JetValue(4, text);
        return std::string(v.begin(), v.end());
    };
    qbfuzz::COutput out;
    out.Bytes("CatEngineVersion");
    out.Bytes(jet(u"VQMDBv1_2"));
    out.Bytes("CatalogGUID");
    out.Bytes(jet(u"{6BF52A52-394A-11D3-B153-00C04F79FAA6}"));
    // The first name again in lower case with another value, so that lookup meets two names
    // differing only in case.
    out.Bytes("catengineversion");
    out.Bytes(jet(u"VQMDBv1"));
    out.Bytes("Empty");
    out.Bytes("");
    sink.Add("old-catalogue-settings", out.Get());
}
