// The date and decimal readers on any text: a date that is read is a valid date and reads back the
// same from its written form; a decimal that is read writes and reads back to a number within the
// precision of the written form.
#include "common/datatesto.h"
#include "common/numerotesto.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    if (n > 256)
        return 0;
    const auto *testo = reinterpret_cast<const char *>(dati);
    for (const QString &t :
        {QString::fromUtf8(testo, qsizetype(n)), QString::fromLatin1(testo, qsizetype(n))}) {
        if (const auto data = LeggiData(t, 2024)) {
            if (!data->isValid())
                std::abort();
            if (data->year() >= 1000 && LeggiData(ScriviData(*data), 2024) != data)
                std::abort();
        }
        if (const auto numero = LeggiDecimale(t)) {
            if (std::isfinite(*numero)) {
                const auto ancora = LeggiDecimale(ScriviDecimale(*numero));
                if (!ancora)
                    std::abort();
                if (std::fabs(*ancora - *numero) > 1e-13 * std::max(1.0, std::fabs(*numero)))
                    std::abort();
            }
        }
    }
    return 0;
}
