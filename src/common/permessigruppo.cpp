#include "common/permessigruppo.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PermessiGruppo {

namespace {

// The folder holding `percorso`, when it is shared with its group.
bool CartellaDiGruppo(const std::filesystem::path &percorso, struct stat &cartella)
{
    std::filesystem::path sopra = percorso.parent_path();
    if (sopra.empty())
        sopra = ".";
    if (::stat(sopra.c_str(), &cartella) != 0 || !S_ISDIR(cartella.st_mode))
        return false;
    // A folder everybody may write in (/tmp) is no group's folder.
    return (cartella.st_mode & S_IWGRP) && !(cartella.st_mode & S_IWOTH);
}

} // namespace

void AdattaAperto(int fd, const std::filesystem::path &percorso)
{
    struct stat cartella;
    struct stat voce;
    if (!CartellaDiGruppo(percorso, cartella) || ::fstat(fd, &voce) != 0 || voce.st_uid != ::geteuid())
        return;
    // The group first: changing it may clear the set-group-ID bit.
    if (voce.st_gid != cartella.st_gid && ::fchown(fd, static_cast<uid_t>(-1), cartella.st_gid) != 0)
        return;
    mode_t modo = voce.st_mode & 07777;
    modo |= (modo & S_IRWXU) >> 3;
    if (S_ISDIR(voce.st_mode) && (cartella.st_mode & S_ISGID))
        modo |= S_ISGID;
    if ((modo != (voce.st_mode & 07777) || voce.st_gid != cartella.st_gid) && ::fchmod(fd, modo) != 0)
        return;
}

void Adatta(const std::filesystem::path &percorso)
{
    // Through a descriptor, so that a link put in the entry's place is never followed.
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    AdattaAperto(fd, percorso);
    ::close(fd);
}

} // namespace PermessiGruppo

#endif
