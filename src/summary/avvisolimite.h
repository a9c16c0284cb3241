#pragma once

#include <QString>
#include <optional>
#include <vector>

// The warning of the limit of 400 days of work around one save of a register entry: built before
// the save (it reads the register's days of work as they are), asked after it. It says nothing in
// an exempt sector, nor when the register could not be read before or after; it never stops a save.
class AvvisoLimite
{
public:
    // Reads the settings and, unless the sector is exempt, the days of work of the register file.
    explicit AvvisoLimite(const QString &percorso);

    // After the entry dated `dataVoce` (a date text) was saved: the warning to show, or empty.
    // Reads the register again.
    QString DopoSalvataggio(const QString &dataVoce) const;

private:
    QString m_percorso;
    int m_soglia = 0;
    std::optional<std::vector<int>> m_prima; // nothing: no warning
};
