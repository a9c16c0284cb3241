#pragma once

// Files and folders made in a folder that a group of users shares (an office folder on one
// machine: group "ufficio", mode 2775). Each user's umask (022 on Debian) would leave what one
// person makes readable but not writable by the others, and their next save would fail. Plain
// C++ with no Qt, beside filenativo; on Windows, where rights are inherited from the folder, it
// does nothing.

#include <filesystem>

namespace PermessiGruppo {

#if defined(_WIN32)

inline void Adatta(const std::filesystem::path &) { }
inline void AdattaAperto(int, const std::filesystem::path &) { }

#else

// `percorso` was just made by this process, a file or a folder. When the folder holding it may be
// written by its group and not by everybody, the new entry takes the folder's group, its group
// gets the rights its owner has (whatever the umask took away), and a new folder also gets the
// set-group-ID bit when its parent has it, so that what is made in it keeps the group. Otherwise
// nothing changes: a private folder (0700, 0755) keeps what it makes private. A failure leaves
// the entry as it was made; the user's next save tells.
void Adatta(const std::filesystem::path &percorso);

// The same for a file just made and still open as `fd`.
void AdattaAperto(int fd, const std::filesystem::path &percorso);

#endif

} // namespace PermessiGruppo
