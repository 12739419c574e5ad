// Replies of a CDDB server: the status line, then what each command's processor reads from
// the same reply (matches, database entries, sites, categories, the hello's "stat" and
// "ver"), and the reply read directly as a database entry. What a processor hands out keeps
// the limits of the protocol: known access kinds, values within the entry cap.

#include "core/errors/VQError.h"
#include "core/text/VQTextConv.h"
#include "fuzz/support/FuzzSupport.h"
#include "scan/cddb/CCmdHelloHTTPImpl.h"
#include "scan/cddb/CCommandsFactoryLevel5Impl.h"
#include "scan/cddb/CDDBReplies.h"

#include <string_view>

using namespace VQCDDB;

namespace {

// Every command gets the same reply, decoded as the HTTP access decodes one.
class CFixedReplyAccess : public CAccessI {
public:
    // Takes the decoded reply by value and moves it into place, so a caller that still needs its
    // own string passes a copy.
    explicit CFixedReplyAccess(std::wstring reply) : m_reply(std::move(reply)) {}
    HRESULT Execute(const std::wstring&, std::wstring& replyText, SReplyStatus& status) override
    {
        // The stored reply is parsed afresh on each call and the command text is ignored. The
        // result is S_OK even when the status line reports an error, so a command can learn of a
        // refusal only from the status or the text.
        ParseReply(m_reply, replyText, status);
        return S_OK;
    }

private:
    std::wstring m_reply;
};

// Used for discs from the read command and from the direct parse alike. Lengths are counted in
// wide characters, not bytes, and a value of exactly kMaxEntryValueChars still passes.
void CheckDisc(const SDiscInfo& disc)
{
    for (const std::wstring* value : {&disc.title, &disc.artist, &disc.genre, &disc.extData})
        QB_FUZZ_CHECK(value->size() <= kMaxEntryValueChars);
    for (const STrackInfo& track : disc.tracks)
        QB_FUZZ_CHECK(track.title.size() <= kMaxEntryValueChars && track.extData.size() <= kMaxEntryValueChars);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring reply;
    AnsiToWide(std::string_view(reinterpret_cast<const char*>(data), size), reply, CP_ACP);
    // The access gets a copy, because the same decoded text is parsed again as a bare entry at the
    // end.
    auto access = std::make_shared<CFixedReplyAccess>(reply);
    CCommandsFactoryLevel5Impl factory(access);

    std::vector<SQueryMatch> matches;
    // The disc values are fixed and have no effect on the answer, since the access ignores the
    // command. S_OK must mean at least one match; a reply without matches has to come back as
    // another result.
    if (factory.CreateQuery()->Execute(0x940aac0d, {150, 21052}, 2, 2900, matches) == S_OK)
        QB_FUZZ_CHECK(!matches.empty());

    SDiscInfo disc;
    if (factory.CreateRead()->Execute(0x940aac0d, L"rock", disc) == S_OK)
        CheckDisc(disc);

    std::vector<SSiteInfo> sites;
    if (factory.CreateSites()->Execute(sites) == S_OK) {
        QB_FUZZ_CHECK(!sites.empty());
        // A site handed out must be usable as it stands. In the "sites" seed the cddbp line has
        // port -1 and path "-", which may not come out as a negative port or a non-empty path, and
        // the ftp line may not come out as a site at all.
        for (const SSiteInfo& site : sites) {
            QB_FUZZ_CHECK(site.accessKind == kAccessHttp || site.accessKind == kAccessCddbp);
            QB_FUZZ_CHECK(site.port >= 0);
            QB_FUZZ_CHECK(site.accessKind == kAccessHttp || site.cgiPath.empty());
        }
    }

    std::vector<std::wstring> genres;
    // An empty list is accepted here, unlike for matches and sites. A lone "." ends a list in the
    // protocol, so it must not turn up as a genre.
    if (factory.CreateListGenres()->Execute(genres) == S_OK)
        for (const std::wstring& genre : genres)
            QB_FUZZ_CHECK(!genre.empty() && genre != L".");

    SServerInfo info;
    SReplyStatus status;
    // Only these two results are allowed, whatever the reply holds. The protocol level is checked
    // after a failure too, so it must never be left negative.
    const HRESULT hr = CCmdHelloHTTPImpl(access).Execute(info, status);
    QB_FUZZ_CHECK(hr == S_OK || hr == E_FAIL);
    QB_FUZZ_CHECK(info.protocolLevel >= 0);

    try {
        // The disc may still hold what the read command put there. A parse that throws must
        // therefore leave tracks and title empty, not merely untouched. Exceptions other than
        // CVQError are not caught and end the run as a finding.
        ParseDatabaseEntry(reply, disc);
        CheckDisc(disc);
    } catch (const CVQError&) {
        QB_FUZZ_CHECK(disc.tracks.empty() && disc.title.empty());
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("query_single", std::string_view("200 rock 940aac0d Some Artist / Some Album\r\n"));
    sink.Add("query_list", std::string_view("211 Found inexact matches, list follows (until terminating `.')\r\n"
                                            "rock 940aac0d Some Artist / Some Album\r\nmisc 0a01b002 Untitled\r\n.\r\n"));
    // Covers a title split over two TTITLE1 lines, a missing TTITLE2, a year of -1, a byte above
    // 0x7F and backslash escapes. The doubled backslashes in the source put a single one into the
    // reply.
    sink.Add("entry", std::string_view("210 rock 940aac0d CD database entry follows\r\n# xmcd\r\n#\r\n"
                                       "DISCID=940aac0d\r\nDTITLE=The Band / Live\\nAlbum\r\nDYEAR=-1\r\n"
                                       "DGENRE=Rock\r\nTTITLE0=Caf\xE9\r\nTTITLE1=Guest / Duet\r\nTTITLE1= joined\r\n"
                                       "TTITLE3=gap\r\nEXTD=a\\tb\\\\c\r\nEXTT1=x\r\n.\r\n"));
    sink.Add("sites", std::string_view("210 OK, site information follows\r\n"
                                       "gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Random\r\n"
                                       "cddb.example cddbp -1 - N1 W1 Mirror\r\nx.example ftp 21 - N0 W0 no\r\n.\r\n"));
    sink.Add("stat", std::string_view("210 OK, status information follows\r\n    current proto: 1\r\n"
                                      "    max proto: 6\r\n    gets: no\r\n    updates: no\r\n    posting: no\r\n"
                                      "    quotes: yes\r\n    current users: 1\r\n    max users: 10\r\n"
                                      "Database entries: 2\r\n.\r\n"));
    sink.Add("version", std::string_view("200 cddbd v1.5.2PL0 Copyright (c) 1996\r\n"));
    // Blank lines come before the status line here; the next seed has a code with no text after
    // it.
    sink.Add("refusals", std::string_view("\n\n403 Database entry is corrupt.\r\n"));
    sink.Add("bare_code", std::string_view("200\r\n"));
}
