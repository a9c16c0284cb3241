#include "services/dialoghifile.h"

#include <QFileDialog>
#include <QFileInfo>

namespace DialoghiFile {

namespace {
Risponditore &Corrente()
{
    static Risponditore r;
    return r;
}

// Qt reads the patterns of a filter from its last pair of brackets, split at blanks; a
// description written with other punctuation ("*.jpg; *.jpeg") is kept for the eye and the real
// patterns are appended in Qt's form only when they differ.
QString FiltroQt(const TipoFile &t)
{
    const QString modelli = t.modelli.join(u' ');
    const QString atteso = QStringLiteral("(") + modelli + QStringLiteral(")");
    if (t.descrizione.endsWith(atteso))
        return t.descrizione;
    return t.descrizione + QStringLiteral(" (") + modelli + QStringLiteral(")");
}
} // namespace

QString Mostra(QWidget *parent, const Richiesta &richiesta)
{
    if (Corrente())
        return Corrente()(richiesta);

    QFileDialog dlg(parent, richiesta.titolo, richiesta.cartella);
    QStringList filtri;
    for (const TipoFile &t : richiesta.tipiFile)
        filtri.append(FiltroQt(t));
    dlg.setNameFilters(filtri);
    if (richiesta.tipo == Tipo::Salva) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!richiesta.suffissoPredefinito.isEmpty())
            dlg.setDefaultSuffix(richiesta.suffissoPredefinito);
        if (!richiesta.chiediSovrascrittura)
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!richiesta.nomeProposto.isEmpty())
            dlg.selectFile(richiesta.nomeProposto);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    dlg.setOption(QFileDialog::ReadOnly, false);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    const QStringList scelti = dlg.selectedFiles();
    return scelti.isEmpty() ? QString() : scelti.constFirst();
}

void ImpostaRisponditore(Risponditore r)
{
    Corrente() = std::move(r);
}

} // namespace DialoghiFile
