/*
 * Writes a list of entries to one archive through libarchive, in the given order and with names
 * passed on unchanged.
 */
#pragma once
// Writes small gzip-compressed tar archives for tests: regular files, folders and the
// entries an unpacker must refuse (links, special files, any name at all).
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// content is ignored for folders and FIFOs.
struct TarEntry {
  enum Kind { kFile, kDir, kSymlink, kHardlink, kFifo };
  std::string name;
  std::string content;  // file bytes, or the link target
  Kind kind = kFile;
};

// Throws std::runtime_error when the file cannot be opened, after freeing the writer.
inline void writeTarGz(const std::filesystem::path& path, const std::vector<TarEntry>& entries) {
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
    archive_write_free(a);
    throw std::runtime_error("cannot write " + path.string());
  }
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, 0644);
    switch (e.kind) {
      case TarEntry::kFile:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The size is part of the tar header, so it must be set before the header is written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        break;
      case TarEntry::kDir: archive_entry_set_filetype(entry, AE_IFDIR); break;
      case TarEntry::kSymlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.content.c_str());
        break;
      case TarEntry::kHardlink:
        // A hard link is a regular-file entry that names its target and carries no data of its
        // own.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.content.c_str());
        break;
      case TarEntry::kFifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
    }
    archive_write_header(a, entry);
    // Only non-empty regular files have a body, and it must follow their header directly.
    if (e.kind == TarEntry::kFile && !e.content.empty()) {
      archive_write_data(a, e.content.data(), e.content.size());
    }
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and flushes the gzip stream; freeing then releases the
  // writer.
  archive_write_close(a);
  archive_write_free(a);
}

}  // namespace testing_support
