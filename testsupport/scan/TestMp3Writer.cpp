/*
 * Writes the file in two passes: bare frames go out through a stream that is closed first, then
 * TagLib reopens the same path and adds the chosen tag. Without a tag the second pass is skipped.
 * A failed assertion returns from the function, so no later step works on a broken file.
 */
#include "testsupport/scan/TestMp3Writer.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <taglib/apetag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <fstream>
#include <vector>

namespace qbtest {

namespace {

TagLib::String Text(const std::wstring& text) { return TagLib::String(qbwin::WideToUtf8(text), TagLib::String::UTF8); }

// Adds one text frame in the given encoding; an empty text adds no frame at all rather than a
// blank one.
void AddId3Text(TagLib::ID3v2::Tag& tag, const char* id, const std::wstring& text, TagLib::String::Type encoding)
{
    if (text.empty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, encoding);
    frame->setText(Text(text));
    // The tag takes ownership of the frame, so nothing here deletes it.
    tag.addFrame(frame);
}

} // namespace

void WriteTestMp3(const std::filesystem::path& file, const SMp3Spec& spec)
{
    {
        // Sync, MPEG-1 Layer III without CRC; 128 kbit/s, 44.1 kHz, no padding; stereo or
        // mono. Side information of zeros: every granule is silent.
        std::vector<char> frame(kTestMp3FrameBytes, 0);
        frame[0] = static_cast<char>(0xFF);
        frame[1] = static_cast<char>(0xFB);
        // These values fix the frame length: 144 * 128000 / 44100 is 417.96, cut to 417 without
        // padding, which is kTestMp3FrameBytes.
        frame[2] = static_cast<char>(0x90);
        frame[3] = static_cast<char>(spec.mono ? 0xC0 : 0x00);
        // The stream must be closed by the end of this block, because TagLib opens the same path
        // below.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < spec.frames; ++i)
            out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
        ASSERT_TRUE(out.good()) << file;
    }
    if (spec.tag == SMp3Spec::ETag::None)
        return;
    TagLib::MPEG::File mp3(file.c_str());
    ASSERT_TRUE(mp3.isValid()) << file;
    if (spec.tag == SMp3Spec::ETag::Ape) {
        TagLib::APE::Tag* tag = mp3.APETag(true);
        tag->setTitle(Text(spec.title));
        tag->setArtist(Text(spec.artist));
        tag->setTrack(spec.track);
        tag->setYear(spec.year);
        ASSERT_TRUE(mp3.save(TagLib::MPEG::File::APE, TagLib::File::StripOthers)) << file;
        return;
    }
    const TagLib::String::Type encoding = spec.tag == SMp3Spec::ETag::Id3v2Utf16  ? TagLib::String::UTF16
                                          : spec.tag == SMp3Spec::ETag::Id3v2Utf8 ? TagLib::String::UTF8
                                                                                  : TagLib::String::Latin1;
    TagLib::ID3v2::Tag* tag = mp3.ID3v2Tag(true);
    // Title and artist are built as frames by hand because the encoding is chosen per file; track
    // and year go through the tag's own setters.
    AddId3Text(*tag, "TIT2", spec.title, encoding);
    AddId3Text(*tag, "TPE1", spec.artist, encoding);
    if (spec.track != 0)
        tag->setTrack(spec.track);
    if (spec.year != 0)
        tag->setYear(spec.year);
    ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4)) << file;
}

} // namespace qbtest
