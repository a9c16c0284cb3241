#include "common/trovainlista.h"

#include "common/testo.h"

int TrovaInLista(const QStringList &righe, int selezionata, const QString &testo, QString &ricordato)
{
    const int n = int(righe.size());
    if (n == 0)
        return -1;
    if (selezionata < 0 || selezionata >= n)
        selezionata = 0;
    const QString ago = MinuscoleAZ(testo);
    const bool nuovo = ago != ricordato;
    ricordato = ago;
    if (ago.isEmpty())
        return -1;
    const int inizio = nuovo ? 0 : selezionata;
    int i = inizio;
    if (nuovo && MinuscoleAZ(righe.at(i)).contains(ago))
        return i;
    do {
        i = (i + 1) % n;
        if (MinuscoleAZ(righe.at(i)).contains(ago))
            return i;
    } while (i != inizio);
    return -1;
}
