// Notes as stored in catalogues ("BIN_Note"): a note that loads is written back and must
// load to the same text.

#include "catalog/notes/CVQISNoteImpl.h"
#include "core/archive/VQArchive.h"
#include "fuzz/support/FuzzSupport.h"

#include <vector>

namespace {

std::vector<BYTE> Save(const CVQISNoteImpl& note)
{
    std::vector<BYTE> bytes;
    std::size_t size = 0;
    // As size holds the length of the saved note, the resize below leaves just its bytes for the
    // comparison.
    SaveBufSerializable(note, bytes, size);
    bytes.resize(size);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CVQISNoteImpl note(1, 2);
    if (!LoadBufSerializable(note, data, size))
        return 0;
    const std::vector<BYTE> bytes = Save(note);
    // Starts with a text of its own, so that a load which leaves the text untouched is noticed,
    // even when the note is empty.
    CVQISNoteImpl again(1, 2, L"-");
    QB_FUZZ_CHECK(LoadBufSerializable(again, bytes.data(), bytes.size()));
    QB_FUZZ_CHECK(again.GetText() == note.GetText());
    QB_FUZZ_CHECK(Save(again) == bytes);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("empty", Save(CVQISNoteImpl(1, 2)));
    sink.Add("text", Save(CVQISNoteImpl(1, 2, L"sunset over the harbour")));
    // The last character needs a wchar_t of 32 bits to fit in one element, as on Linux.
    sink.Add("beyond-bmp", Save(CVQISNoteImpl(1, 2, std::wstring{L'\u00EB', L'\u65E5', static_cast<wchar_t>(0x1F600)})));
}
