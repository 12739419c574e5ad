/*
 * Checks which lookup client the program gets and how the test double builds its records. A scope
 * object installs a client for its lifetime and brings back the previous one when it ends, so
 * scopes can be nested. With no client installed, the program's own client is returned, with its
 * default settings and an HTTP connection.
 */
#include "scan/cddb/CDDBClient.h"

#include "scan/cddb/CCDDBClientImpl.h"
#include "scan/cddb/CConnection.h"

#include "testsupport/scan/CCDDBClientDouble.h"

#include <gtest/gtest.h>

// Nothing installed: the program's client with the protocol's defaults and a connection
// over HTTP.
TEST(CDDBClient, WithoutAnInstalledClientTheProgramsClientServes)
{
    // Installing null counts as having no client, which makes the call below fall back to the
    // program's own.
    const ScopedCDDBClient none(nullptr);
    const VQCDDB::CClientPtr client = VQCDDB::GetCDDBClient();
    ASSERT_NE(std::dynamic_pointer_cast<VQCDDB::CCDDBClientImpl>(client), nullptr);
    VQCDDB::SSettings settings;
    client->SetDefaultSettings(settings);
    EXPECT_EQ(settings.serverHost, L"gnudb.gnudb.org");
    EXPECT_EQ(settings.helloHost, L"localhost");
    EXPECT_EQ(settings.postFlag, 1);
    // The raw pointer is only compared with null and not kept, so the connection need not outlive
    // this statement.
    EXPECT_NE(dynamic_cast<VQCDDB::CConnection*>(client->CreateConnection().get()), nullptr);
}

TEST(CDDBClient, TheInstalledClientServesUntilItIsReplaced)
{
    auto first = std::make_shared<CCDDBClientDouble>();
    {
        const ScopedCDDBClient scoped(first);
        EXPECT_EQ(VQCDDB::GetCDDBClient(), first);
        auto second = std::make_shared<CCDDBClientDouble>();
        {
            const ScopedCDDBClient inner(second);
            EXPECT_EQ(VQCDDB::GetCDDBClient(), second);
        }
        // The inner scope has ended and restored the client that was installed when it began, not
        // the program's own.
        EXPECT_EQ(VQCDDB::GetCDDBClient(), first);
    }
    EXPECT_NE(VQCDDB::GetCDDBClient(), first);
    EXPECT_NE(std::dynamic_pointer_cast<VQCDDB::CCDDBClientImpl>(VQCDDB::GetCDDBClient()), nullptr);
}

// The double's records split titles as a server's record is read.
TEST(CDDBClient, DoubleSplitsDiscAndTrackTitlesAtTheSeparator)
{
    // The separator is a slash with a blank on both sides, so "A/B not split" stays whole. A track
    // without its own artist takes the disc's, and a track without a note gets an empty one.
    const auto disc = CCDDBClientDouble::MakeDisc(L"The Band / Live Album", L"Rock", 1999,
                                                  {L"Opening", L"Guest Singer / Duet", L"A/B not split"},
                                                  {L"first note"}, L"recorded live");
    EXPECT_EQ(disc.artist, L"The Band");
    EXPECT_EQ(disc.title, L"Live Album");
    EXPECT_EQ(disc.genre, L"Rock");
    EXPECT_EQ(disc.year, 1999);
    EXPECT_EQ(disc.extData, L"recorded live");
    ASSERT_EQ(disc.tracks.size(), 3u);
    EXPECT_EQ(disc.tracks[0].title, L"Opening");
    EXPECT_EQ(disc.tracks[0].artist, L"The Band");
    EXPECT_EQ(disc.tracks[0].extData, L"first note");
    EXPECT_EQ(disc.tracks[1].title, L"Duet");
    EXPECT_EQ(disc.tracks[1].artist, L"Guest Singer");
    EXPECT_EQ(disc.tracks[2].title, L"A/B not split");
    EXPECT_EQ(disc.tracks[2].extData, L"");

    const auto plain = CCDDBClientDouble::MakeDisc(L"Untitled", L"", 0, {});
    EXPECT_EQ(plain.title, L"Untitled");
    // Without a separator the whole text serves as both title and artist.
    EXPECT_EQ(plain.artist, L"Untitled");
}
