#pragma once

// The anchor of the benchmarks over every register: list the register folder and read every
// register file once, front to back, through a small reused buffer; milliseconds.

#include "giri.h"
#include "register/registrolavori.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstring>
#include <vector>

namespace Banco {

inline double LetturaDiTutti()
{
    return Tempo([] {
        std::vector<char> buffer(64 * size_t(1024));
        size_t trovati = 0;
        QDirIterator it(
            RegistroLavori::Cartella(), {QStringLiteral("Lavori_Dipendente_CF_*.pro")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                qFatal("register not readable");
            qint64 r = 0;
            while ((r = f.read(buffer.data(), qint64(buffer.size()))) > 0)
                trovati += std::memchr(buffer.data(), 0x7F, size_t(r)) != nullptr ? 1 : 0;
        }
        volatile size_t fine = trovati;
        (void)fine;
    });
}

} // namespace Banco
