#include "services/dialoghifile.h"

#include "services/messaggi.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DialoghiFile {

namespace {
Risponditore &Corrente()
{
    static Risponditore r;
    return r;
}

// Qt reads the patterns of a filter from its last pair of brackets, split at blanks, so a
// description written with other punctuation ("*.jpg; *.jpeg") would give patterns that match
// nothing. The real patterns always follow in Qt's form, and the dialog hides that last pair of
// brackets, so the user reads the description exactly as written.
QString FiltroQt(const TipoFile &t)
{
    return t.descrizione + u" ("_s + t.modelli.join(u' ') + u')';
}

// Where the last dialog was left, for the next one that names no folder of its own.
QString &UltimaCartella()
{
    static QString cartella;
    return cartella;
}

QString CartellaIniziale(const Richiesta &richiesta)
{
    if (!richiesta.cartella.isEmpty())
        return richiesta.cartella;
    if (!UltimaCartella().isEmpty() && QFileInfo(UltimaCartella()).isDir())
        return UltimaCartella();
    // Not the folder the program happened to be started from.
    return QDir::homePath();
}

// A name typed without any dot that names no file: the first of `estensioni` that does.
QString ConEstensioneEsistente(const QString &percorso, const QStringList &estensioni)
{
    const QFileInfo info(percorso);
    if (estensioni.isEmpty() || info.fileName().isEmpty() || info.fileName().contains(u'.') || info.exists())
        return percorso;
    for (const QString &e : estensioni) {
        const QString prova = percorso + u'.' + e;
        if (QFileInfo(prova).isFile())
            return prova;
    }
    return percorso;
}

QString MostraDialogo(QWidget *parent, const Richiesta &richiesta)
{
    QFileDialog dlg(parent, richiesta.titolo, CartellaIniziale(richiesta));
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filtri;
    for (const TipoFile &t : richiesta.tipiFile)
        filtri.append(FiltroQt(t));
    dlg.setNameFilters(filtri);
    if (richiesta.tipo == Tipo::Salva) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!richiesta.suffissoPredefinito.isEmpty())
            dlg.setDefaultSuffix(richiesta.suffissoPredefinito);
        // The overwrite question is asked by Mostra, in the program's words, whichever dialog the
        // desktop gives.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!richiesta.nomeProposto.isEmpty())
            dlg.selectFile(richiesta.nomeProposto);
    } else if (richiesta.tipo == Tipo::Cartella) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // With extensions to try, a name typed without one is let through, and Mostra looks for
        // the file; Qt's own check would refuse it first.
        dlg.setFileMode(
            richiesta.estensioniApertura.isEmpty() ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    const QStringList scelti = dlg.selectedFiles();
    if (scelti.isEmpty())
        return QString();
    UltimaCartella() = richiesta.tipo == Tipo::Cartella ? scelti.constFirst()
                                                        : QFileInfo(scelti.constFirst()).absolutePath();
    return scelti.constFirst();
}

// A name typed without any dot gets the default extension, as Qt's own dialog does; native
// dialogs do not all do it.
QString ConSuffisso(const QString &percorso, const QString &suffisso)
{
    const QFileInfo info(percorso);
    if (suffisso.isEmpty() || info.fileName().isEmpty() || info.fileName().contains(u'.') || info.isDir())
        return percorso;
    return percorso + u'.' + suffisso;
}

} // namespace

QString DomandaSovrascrittura(const QString &percorso)
{
    return u"Attenzione: il file \"%1\" esiste già.\r\n\r\nSi vuole sovrascrivere il file esistente?"_s.arg(
        QFileInfo(percorso).fileName());
}

QString Mostra(QWidget *parent, const Richiesta &richiesta)
{
    Richiesta r = richiesta;
    for (;;) {
        QString scelto = Corrente() ? Corrente()(r) : MostraDialogo(parent, r);
        if (scelto.isEmpty())
            return scelto;
        // A native dialog may hand back the name as typed.
        if (r.tipo != Tipo::Salva)
            return ConEstensioneEsistente(scelto, r.estensioniApertura);
        scelto = ConSuffisso(scelto, r.suffissoPredefinito);
        if (!r.chiediSovrascrittura || !QFileInfo::exists(scelto))
            return scelto;
        if (Messaggi::Conferma(parent, DomandaSovrascrittura(scelto)))
            return scelto;
        // No: back to the dialog, in the same folder with the same name, to choose another.
        const QFileInfo info(scelto);
        r.cartella = info.absolutePath();
        r.nomeProposto = info.fileName();
    }
}

void ImpostaRisponditore(Risponditore r)
{
    Corrente() = std::move(r);
}

} // namespace DialoghiFile
