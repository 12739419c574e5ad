#pragma once
// TagLib's file-type choice for names ending in ".ape" (any case): an MPEG file, which reads
// APE and ID3 tags. Other names get no file, so that TagLib's own choice applies.
//
// The reader asks it directly before TagLib's own choice instead of adding it to TagLib's
// process-wide resolver list: that list has no way to take a resolver out again, so a
// resolver deleted with its reader would be left there dangling.

#include <taglib/fileref.h>

namespace VQScan {

class CFileTypeResolverAPE final : public TagLib::FileRef::FileTypeResolver {
public:
    // Whether the name ends in ".ape" (any case).
    static bool TakesName(const char* name);
    TagLib::File* createFile(TagLib::FileName fileName, bool readAudioProperties = true,
                             TagLib::AudioProperties::ReadStyle style = TagLib::AudioProperties::Average) const override;
};

} // namespace VQScan
