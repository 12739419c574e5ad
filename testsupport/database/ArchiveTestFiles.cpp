/*
 * Builds archives and single compressed streams in memory with libarchive. Both builders choose
 * format and filter first, then open the writer on a callback that appends to a string, write the
 * entries and close. A libarchive result passed to Check that is not plain success becomes an
 * exception, and the writer is freed before it leaves the function.
 */
#include "testsupport/database/ArchiveTestFiles.h"

#include "platform/win/ThreadLocale.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace qbtest {

namespace {

// The data pointer is the string given to archive_write_open. Returning the full length tells
// libarchive that the whole block was taken.
la_ssize_t Append(archive*, void* data, const void* buffer, size_t length)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

// Warnings throw as well, since ARCHIVE_WARN is not ARCHIVE_OK. The error text can be null, hence
// the "?".
void Check(archive* a, int rc)
{
    if (rc != ARCHIVE_OK)
        throw std::runtime_error(std::string("libarchive: ") + (archive_error_string(a) ? archive_error_string(a) : "?"));
}

} // namespace

std::string BuildArchive(EArchiveFormat format, const std::vector<SArchiveMember>& members, const std::string& password)
{
    std::string bytes;
    // Names are UTF-8 whatever the process locale: zip marks them so, 7z stores UTF-16.
    const qbwin::CScopedUtf8ThreadLocale utf8;
    archive* a = archive_write_new();
    try {
        switch (format) {
        case EArchiveFormat::Zip:
            Check(a, archive_write_set_format_zip(a));
            Check(a, archive_write_set_options(a, "zip:hdrcharset=UTF-8"));
            break;
        case EArchiveFormat::SevenZip: Check(a, archive_write_set_format_7zip(a)); break;
        case EArchiveFormat::TarGz:
            Check(a, archive_write_set_format_pax_restricted(a));
            Check(a, archive_write_add_filter_gzip(a));
            break;
        case EArchiveFormat::TarXz:
            Check(a, archive_write_set_format_pax_restricted(a));
            Check(a, archive_write_add_filter_xz(a));
            break;
        case EArchiveFormat::TarZstd:
            Check(a, archive_write_set_format_pax_restricted(a));
            Check(a, archive_write_add_filter_zstd(a));
            break;
        }
        if (!password.empty()) {
            // The option is addressed to the zip writer by name, and like the passphrase it has to
            // be set before the archive is opened.
            Check(a, archive_write_set_options(a, "zip:encryption=zipcrypt"));
            Check(a, archive_write_set_passphrase(a, password.c_str()));
        }
        // Small archives are written whole, not padded to blocks.
        archive_write_set_bytes_in_last_block(a, 1);
        Check(a, archive_write_open(a, &bytes, nullptr, &Append, nullptr));
        for (const SArchiveMember& m : members) {
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, m.path.c_str());
            archive_entry_set_filetype(e, m.dir ? AE_IFDIR : AE_IFREG);
            archive_entry_set_perm(e, m.dir ? 0755 : 0644);
            // The size goes into the entry before its header is written, because tar stores it
            // there ahead of the data. A folder gets 0 even if its member carries content.
            archive_entry_set_size(e, m.dir ? 0 : static_cast<la_int64_t>(m.content.size()));
            if (m.mtime)
                archive_entry_set_mtime(e, *m.mtime, 0);
            Check(a, archive_write_header(a, e));
            if (!m.dir && !m.content.empty())
                archive_write_data(a, m.content.data(), m.content.size());
            archive_entry_free(e);
        }
        // Closing writes what is still pending, such as the zip central directory or the end of
        // the compressed stream; until then the string is not a complete archive.
        Check(a, archive_write_close(a));
    } catch (...) {
        archive_write_free(a);
        throw;
    }
    archive_write_free(a);
    return bytes;
}

std::string CompressStream(ECompression compression, const std::string& bytes)
{
    std::string out;
    archive* a = archive_write_new();
    // Starting from a failure code makes a value outside the enum take the same empty return as a
    // compression that is not available.
    int filter = ARCHIVE_FATAL;
    switch (compression) {
    case ECompression::Gzip: filter = archive_write_add_filter_gzip(a); break;
    case ECompression::Bzip2: filter = archive_write_add_filter_bzip2(a); break;
    case ECompression::Xz: filter = archive_write_add_filter_xz(a); break;
    case ECompression::Zstd: filter = archive_write_add_filter_zstd(a); break;
    }
    // The raw format writes one entry's data as it is: the stream of a single compressed file.
    if (filter != ARCHIVE_OK || archive_write_set_format_raw(a) != ARCHIVE_OK) {
        // ARCHIVE_WARN lands here too: libarchive answers it when it would have to run an external
        // program for the filter. The caller gets an empty string, not an exception.
        archive_write_free(a);
        return {};
    }
    archive_write_set_bytes_in_last_block(a, 1);
    try {
        Check(a, archive_write_open(a, &out, nullptr, &Append, nullptr));
        archive_entry* e = archive_entry_new();
        // The raw format stores no name, so this one does not appear in the output.
        archive_entry_set_pathname(e, "data");
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        // The result is kept so that the entry is freed before Check can throw.
        const int header = archive_write_header(a, e);
        archive_entry_free(e);
        Check(a, header);
        // Empty input skips the write and still yields a stream; a short count or an error code
        // fails the comparison and throws.
        if (!bytes.empty() && archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
            throw std::runtime_error("libarchive: the data was not written");
        Check(a, archive_write_close(a));
    } catch (...) {
        archive_write_free(a);
        throw;
    }
    archive_write_free(a);
    return out;
}

} // namespace qbtest
