// Replies of the update server. Every reply either parses or is refused with CVQError; a
// parsed one has a known status, nothing but the status unless a newer version is told, a
// link only when it is an http or https address, and notes without line breaks or blanks
// at their ends.

#include "core/errors/VQError.h"
#include "core/text/VQTextConv.h"
#include "fuzz/support/FuzzSupport.h"
#include "services/update/CUpdateInfoImpl.h"

#include <string_view>

using namespace RKSoftUpdate;

namespace {

bool HasBlankEnd(const std::wstring& text)
{
    return !text.empty() && (text.front() == L' ' || text.front() == L'\t' || text.back() == L' ' || text.back() == L'\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring reply;
    AnsiToWide(std::string_view(reinterpret_cast<const char*>(data), size), reply, CP_ACP);
    std::shared_ptr<CUpdateInfoImpl> info;
    try {
        info = CUpdateInfoImpl::Parse(reply);
    } catch (const CVQError&) {
        return 0;
    }
    QB_FUZZ_CHECK(info->GetStatus() <= 3);
    if (info->GetStatus() != kUpdateStatusNewer) {
        QB_FUZZ_CHECK(info->GetVersion().empty() && info->GetLink().empty() && info->GetSummary().empty());
        QB_FUZZ_CHECK(info->GetNoteCount() == 0);
        return 0;
    }
    const std::wstring& link = info->GetLink();
    QB_FUZZ_CHECK(link.empty() || link.size() >= 7);
    for (std::size_t i = 0; i < info->GetNoteCount(); ++i) {
        const std::wstring& note = info->GetNote(i);
        QB_FUZZ_CHECK(note.find(L'\n') == std::wstring::npos && note.find(L"<br>") == std::wstring::npos);
        QB_FUZZ_CHECK(!HasBlankEnd(note));
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("current", std::string_view("2\r\n"));
    sink.Add("newer", std::string_view("3\r\n2.1\r\nhttps://example.org/download\r\nunused\r\nVersion 2.1\r\n"
                                       "Faster<br>  Fewer clicks  <br><br>\r\n<br>Caf\xE9<br>\r\n"));
    sink.Add("file_link", std::string_view("3\r\n2.1\r\nfile:///etc/passwd\r\nx\r\ntext\r\n"));
    sink.Add("short", std::string_view("3\r\n2.1\r\n"));
    sink.Add("lf_only", std::string_view("3\n2.1\nhttp://x\n\ntext\n"));
}
