// The register reader on a register file of any content: it is read through the program's own
// opening, every whole entry comes back in order, the bytes of an incomplete last entry are never
// read, and the summary of the entries completes or stops at an entry it cannot read.
#include "register/registrolavori.h"
#include "summary/riepilogo.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(u"registro.pro"_s);
    const QByteArray bytes(reinterpret_cast<const char *>(dati), qsizetype(n));
    {
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    RegistroLavori registro(percorso);
    const auto voci = registro.LeggiTutte();
    if (!voci || voci->size() != qsizetype(n / RegistroLavori::DimensioneVoce))
        std::abort();
    for (qsizetype i = 0; i < voci->size(); ++i) {
        if (voci->at(i).numero != i + 1)
            std::abort();
        if (RigaLavoro(voci->at(i).scheda).size() < 150)
            std::abort();
    }
    const auto grezzi = registro.LeggiDati();
    if (!grezzi || *grezzi != bytes.left(voci->size() * RegistroLavori::DimensioneVoce))
        std::abort();
    const Riepilogo r = CalcolaRiepilogo(*grezzi, u"1/1/1900"_s, u"31/12/2100"_s);
    if (r.Trovate() > voci->size())
        std::abort();
    r.TotaleTesto();
    return 0;
}
