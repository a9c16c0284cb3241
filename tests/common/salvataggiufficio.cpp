// One person's saves in a data folder, for tst_permessigruppo, which runs this program as two
// user ids of one group: a card added and the first card rewritten, an entry added to a register
// both people write, the first card's photo and an attachment replaced, and the password changed.
//   orvalda_salvataggi_ufficio FOLDER NAME DOCUMENT
// Prints the step that failed on standard error and exits 1; exits 0 when every save succeeded.

#include "access/password.h"
#include "archive/archiviodipendenti.h"
#include "card/allegati.h"
#include "common/cartelle.h"
#include "photo/fotoscheda.h"
#include "register/registrolavori.h"

#include <QCoreApplication>
#include <QImage>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int Fallito(const char *passo, const QString &errore = QString())
{
    std::fprintf(stderr, "%s: %s\n", passo, qPrintable(errore));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() != 4)
        return Fallito("uso", u"CARTELLA NOME DOCUMENTO"_s);
    Cartelle::ImpostaPerProve(a.at(1));
    const QString nome = a.at(2);

    ArchivioDipendenti archivio;
    TSchedaDipendente scheda;
    scheda.Dipendente = nome;
    scheda.CodFisc = u"RSSMRA80A01H501U"_s;
    if (!archivio.AggiungiScheda(scheda))
        return Fallito("nuova scheda", archivio.Errore());
    if (!archivio.RiscriviScheda(1, scheda))
        return Fallito("scheda riscritta", archivio.Errore());

    const auto percorso = RegistroLavori::PercorsoPer(u"RSSMRA80A01H501U"_s);
    if (!percorso)
        return Fallito("cartella dei registri");
    RegistroLavori registro(*percorso);
    TSchedaLavoro voce;
    voce.Data = u"01/03/2025"_s;
    voce.Attivita = nome;
    voce.TotOre = u"4"_s;
    if (!registro.Aggiungi(voce))
        return Fallito("prestazione", registro.Errore());

    QImage foto(8, 8, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    if (!FotoScheda::Scrivi(u"1"_s, foto))
        return Fallito("foto");
    if (!Allegati::Copia(a.at(3), u"contratto.txt"_s))
        return Fallito("allegato");
    if (!ScriviPassword(nome))
        return Fallito("password");
    return 0;
}
