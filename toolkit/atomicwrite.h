#pragma once
// writeFileAtomically, through which the program writes every file.
#include <QByteArray>
#include <QString>

namespace toolkit {

// Replaces (or creates) the file at path with exactly these bytes, or throws
// IOException naming the file and the system's cause ("Cannot write the file
// "<path>": No space left on device"); never reports success for less. It needs
// Linux: unnamed files (O_TMPFILE), /proc/self/fd and renameat2 are Linux's.
// - Symbolic links are followed as the kernel follows them (a loop, or a chain
//   longer than the kernel's 40 links, is an error): a link stays and the file it
//   leads to, which may be still to be made, gets the bytes. Everything below is
//   about that file.
// - A target that exists must be a regular file: a folder, a pipe, a socket or a
//   device is refused before anything is written. So is a file the process may not
//   write (by its effective ids: root may), as write-protected.
// - The bytes go to a file in the target's folder that has no name until it is
//   complete (O_TMPFILE), so nothing is left beside the target however the program
//   ends. A new file is then linked to its name; a replacement gets a short name of
//   its own and is renamed over the target at once, and only that instant can leave
//   it behind. Where the file system has no unnamed files, the bytes go to a named
//   temporary file instead (".qel-" and eight letters), which a killed program
//   leaves behind. The name is short, so any name the folder can hold can be
//   replaced.
// - A replaced file's owner, group and mode pass to the new file as far as the
//   process may set them: the owner only as root, the group where the process
//   belongs to it, the set-user-ID bit only with the owner and the set-group-ID bit
//   only with the group. Until its bytes are written, the file that is to replace
//   another can be read by its owner only (0600). A new file gets 0666 less the
//   umask.
// - Every write is checked (one a signal interrupts is made again, one that writes
//   less goes on from there), and so are the sync to the disk and the close.
// - Just before the file is placed, the target must still be the file that was
//   looked at (device and inode, of the name itself, not where a link there leads),
//   else the write is refused as changed meanwhile, or as no regular file. A target
//   missing then is made anew in a way that fails if the name exists by then, so a
//   file another program makes at that instant stays and the write is refused as
//   changed meanwhile: the unnamed file is linked to the name; a named one is
//   renamed with RENAME_NOREPLACE, or, on a file system that refuses that flag
//   (EINVAL), linked to the name and its own name removed. Only where the file
//   system has no hard links either is it renamed, right after the check.
// - Once the file is in place the folder is synced, so that the new name survives a
//   power cut. A failure of that sync, or of the close of an unnamed new file, which
//   comes after its link, fails the write with the new file in place.
//   A folder the process may not read (write and search only) cannot be opened to
//   be synced, and some file systems cannot sync a folder (EINVAL): there the sync
//   is left out, as PostgreSQL leaves it out.
// - On any failure before the placement the temporary file is removed and an
//   existing file stays as it was.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace toolkit
