/*
 * Picks out names by their last extension and opens a match as an MPEG file, which the caller then
 * owns.
 */
#include "scan/audiotags/internal/CFileTypeResolverAPE.h"

#include <taglib/mpegfile.h>

#include <cstring>
#include <new>
#include <strings.h>

namespace VQScan {

bool CFileTypeResolverAPE::TakesName(const char* name)
{
    // Only the last dot counts: "a.APE" is taken, "a.ape.mp3" is not, nor is a null or dotless
    // name.
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    return dot && ::strcasecmp(dot, ".ape") == 0;
}

TagLib::File* CFileTypeResolverAPE::createFile(TagLib::FileName fileName, bool readAudioProperties,
                                               TagLib::AudioProperties::ReadStyle style) const
{
    try {
        if (!TakesName(fileName))
            return nullptr;
        return new TagLib::MPEG::File(fileName, readAudioProperties, style);
    } catch (const std::bad_alloc&) {
        // Null means the name was not taken or the open failed, so running out of memory must
        // travel on as an exception.
        throw;
    } catch (...) {
        return nullptr;
    }
}

} // namespace VQScan
