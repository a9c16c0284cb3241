#pragma once

// While alive, no file of this process can grow past a few bytes, as on a full disk. It works for
// any user, root included, where a read-only folder would not.

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/resource.h>

class DiscoPieno
{
public:
    DiscoPieno()
    {
        m_attivo = getrlimit(RLIMIT_FSIZE, &m_prima) == 0;
        if (!m_attivo)
            return;
        m_segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit piccolo = m_prima;
        piccolo.rlim_cur = 8;
        m_attivo = setrlimit(RLIMIT_FSIZE, &piccolo) == 0;
    }
    ~DiscoPieno()
    {
        if (m_attivo)
            setrlimit(RLIMIT_FSIZE, &m_prima);
        std::signal(SIGXFSZ, m_segnale);
    }
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;

    bool attivo() const { return m_attivo; }

private:
    struct rlimit m_prima
    {
    };
    void (*m_segnale)(int) = SIG_DFL;
    bool m_attivo = false;
};
#endif
