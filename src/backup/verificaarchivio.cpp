/*
 * Builds the archive check's report in one pass over the data folder. The card archive is read
 * first, then every register that LayoutDati::Elenca lists, then journals left without a register,
 * and last the cards are matched against photos, documents and registers. Leggi reads one record
 * file and returns either its bytes or why they were not read. Each finding goes through the
 * problema lambda as a "- " line, and the counts and findings are joined into the report text.
 */
#include "backup/verificaarchivio.h"

#include "archive/tschedadipendente.h"
#include "common/datatesto.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "common/numerotesto.h"
#include "register/tschedalavoro.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace VerificaArchivio {

namespace {

// The outcome of reading one record file. dati is set only on success; otherwise giornale,
// occupato or errore says why, and nonLetto checks them in that order.
struct Lettura
{
    std::optional<QByteArray> dati;
    qint64 coda = 0; // bytes of an incomplete last record
    bool giornale = false;
    bool occupato = false;
    QString errore;
};

Lettura Leggi(const QString &percorso, int dimensione)
{
    Lettura l;
    // A journal beside the file stops the read before the file is opened, so dati stays empty and
    // only giornale is set.
    if (QFileInfo::exists(FileRecord::PercorsoGiornale(percorso))) {
        l.giornale = true;
        return l;
    }
    FileRecord f(percorso, dimensione);
    if (!f.Apri(FileRecord::Uso::Lettura)) {
        l.occupato = f.Occupato();
        l.errore = f.Errore();
        return l;
    }
    const std::int64_t d = f.Nativo().Dimensione();
    // coda is the file size modulo the record size: a 250-byte file of 100-byte records gives 50.
    // A negative size gives 0 instead of a negative remainder.
    l.coda = d >= 0 ? d % dimensione : 0;
    l.dati = f.LeggiTutti();
    if (!l.dati)
        l.errore = f.Errore();
    return l;
}

} // namespace

Rapporto Verifica(const QString &cartella, const QDateTime &momento)
{
    // r must exist before the lambdas, because nonLetto sets r.occupato through its by-reference
    // capture.
    Rapporto r;
    const QDir dati(cartella);
    QStringList problemi;
    auto problema = [&](const QString &t) { problemi.append(u"- "_s + t); };
    auto nonLetto = [&](const QString &nome, const Lettura &l) {
        if (l.giornale)
            problema(
                u"%1: è rimasto il giornale di una scrittura interrotta (%2); il file non è stato letto, "
                u"la prossima apertura da parte del programma completerà il ripristino."_s.arg(
                    nome, QFileInfo(FileRecord::PercorsoGiornale(nome)).fileName()));
        else if (l.occupato) {
            r.occupato = true;
            problema(u"%1: in uso da un altro computer, non letto."_s.arg(nome));
        } else
            problema(u"%1: non si legge (%2)."_s.arg(nome, l.errore));
    };

    // The archive.
    const QString nomeArchivio = LayoutDati::Archivio();
    const QString archivio = dati.filePath(nomeArchivio);
    QList<TSchedaDipendente> schede;
    bool archivioLetto = false;
    // The archive is read when it or its journal exists. A folder with neither counts as read with
    // no cards, so every register is then reported as having no card.
    if (QFileInfo::exists(archivio) || QFileInfo::exists(FileRecord::PercorsoGiornale(archivio))) {
        const Lettura l = Leggi(archivio, TSchedaDipendente::Dimensione);
        if (l.dati) {
            archivioLetto = true;
            // Only whole records are decoded. With 100-byte cards and 250 bytes read, p takes 0
            // and 100, then stops because 200 + 100 > 250.
            for (qsizetype p = 0; p + TSchedaDipendente::Dimensione <= l.dati->size();
                 p += TSchedaDipendente::Dimensione)
                schede.append(TSchedaDipendente::Decodifica(l.dati->constData() + p));
            if (l.coda)
                problema(u"%1: dopo l'ultima scheda intera ci sono %2 byte di una scheda "
                         u"incompleta."_s.arg(nomeArchivio)
                             .arg(l.coda));
        } else {
            nonLetto(nomeArchivio, l);
        }
    } else {
        archivioLetto = true;
    }

    // The registers.
    QSet<QString> codiciSchede;
    for (const TSchedaDipendente &s : std::as_const(schede)) {
        // An empty codice fiscale is never collected, so such a card matches no register.
        if (!s.CodFisc.isEmpty())
            codiciSchede.insert(s.CodFisc);
    }
    const QDir lavori(dati.filePath(LayoutDati::CartellaRegistri()));
    const QList<LayoutDati::Voce> elenco = LayoutDati::Elenca(cartella);
    int registri = 0, prestazioni = 0, nFoto = 0, nDocumenti = 0;
    QStringList codiciRegistri;
    for (const LayoutDati::Voce &v : elenco) {
        nFoto += v.tipo == LayoutDati::Tipo::Foto ? 1 : 0;
        nDocumenti += v.tipo == LayoutDati::Tipo::Documento ? 1 : 0;
        if (v.tipo != LayoutDati::Tipo::Registro)
            continue;
        const QString &codice = v.codice;
        // Counted by the same rule as the summary and the data dialog; every register is read.
        const bool riconosciuto = LayoutDati::RegistroRiconosciuto(codice, codiciSchede.contains(codice));
        // An unrecognised register adds nothing to registri or prestazioni, but its entries are
        // still decoded and checked below.
        registri += riconosciuto ? 1 : 0;
        codiciRegistri.append(codice);
        const Lettura l = Leggi(v.percorso, TSchedaLavoro::Dimensione);
        if (!l.dati) {
            nonLetto(v.nome, l);
            continue;
        }
        if (l.coda)
            problema(u"Registro %1: dopo l'ultima prestazione intera ci sono %2 byte di una prestazione "
                     u"incompleta."_s.arg(codice)
                         .arg(l.coda));
        // Integer division drops the incomplete tail already reported through coda.
        const int voci = int(l.dati->size() / TSchedaLavoro::Dimensione);
        prestazioni += riconosciuto ? voci : 0;
        for (int i = 0; i < voci; ++i) {
            const TSchedaLavoro v
                = TSchedaLavoro::Decodifica(l.dati->constData() + qsizetype(i) * TSchedaLavoro::Dimensione);
            if (v.Data.isEmpty())
                continue; // never written by the program and skipped by its lists
            // The year of momento completes dates typed without one. Entries are numbered from 1
            // in the report.
            if (!LeggiData(v.Data, momento.date().year()))
                problema(u"Registro %1, prestazione n. %2: la data «%3» non si legge."_s.arg(codice)
                             .arg(i + 1)
                             .arg(v.Data));
            if (!LeggiDecimale(v.TotOre))
                problema(u"Registro %1, prestazione n. %2: le ore «%3» non si leggono."_s.arg(codice)
                             .arg(i + 1)
                             .arg(v.TotOre));
        }
    }
    // Journals whose record file has gone are left behind too.
    for (const QString &g : lavori.entryList({u"*.ripristino"_s}, QDir::Files, QDir::Name)) {
        // A journal's name without its ".ripristino" suffix names its register. The journal is
        // reported only when that register file is missing.
        if (!QFileInfo::exists(lavori.filePath(g.chopped(QStringLiteral(".ripristino").size()))))
            problema(
                u"%1/%2: giornale rimasto senza il suo registro."_s.arg(LayoutDati::CartellaRegistri(), g));
    }

    // Cards against registers, photos and documents.
    QMap<QString, QList<int>> perCodice;
    const QDir foto(dati.filePath(LayoutDati::CartellaFoto()));
    const QDir documenti(dati.filePath(LayoutDati::CartellaDocumenti()));
    for (qsizetype i = 0; i < schede.size(); ++i) {
        const TSchedaDipendente &s = schede[i];
        // Cards are numbered from 1 in archive order, and this number, not the codice fiscale,
        // names the card's photo.
        const int posizione = int(i + 1);
        const QString chi = u"Scheda n. %1 (%2)"_s.arg(posizione).arg(s.Dipendente);
        if (!s.CodFisc.isEmpty())
            perCodice[s.CodFisc].append(posizione);
        if (!QFileInfo::exists(foto.filePath(LayoutDati::NomeFoto(QString::number(posizione)))))
            problema(u"%1: manca la foto."_s.arg(chi));
        for (const QString &allegato : {s.File01, s.File02, s.File03}) {
            if (allegato.isEmpty())
                continue;
            // A name with a folder part is reported and never looked up, so no path outside the
            // documents folder is tested.
            if (!LayoutDati::NomeSemplice(allegato))
                problema(
                    u"%1: il nome del documento allegato «%2» non è un nome di file."_s.arg(chi, allegato));
            else if (!QFileInfo(documenti.filePath(allegato)).isFile())
                problema(u"%1: manca il documento allegato «%2»."_s.arg(chi, allegato));
        }
    }
    // Registers are matched to cards only when the archive was read. An unreadable archive leaves
    // schede empty and would otherwise flag every register.
    if (archivioLetto) {
        for (const QString &codice : std::as_const(codiciRegistri)) {
            if (!perCodice.contains(codice))
                problema(u"Registro %1: nessuna scheda ha questo codice fiscale."_s.arg(codice));
        }
    }
    // A QMap yields shared codes in key order, each with its card numbers in archive order. Cards
    // 2 and 5 sharing a code give "n. 2, 5".
    for (auto it = perCodice.cbegin(); it != perCodice.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QStringList posizioni;
        for (int p : *it)
            posizioni.append(QString::number(p));
        problema(u"Il codice fiscale %1 è in più schede: n. %2."_s.arg(it.key(), posizioni.join(u", "_s)));
    }

    // The counts are always listed, and each QString() adds a blank line between sections.
    QStringList righe {u"Verifica dell'archivio di Orvalda"_s,
        u"Cartella dei dati: %1"_s.arg(QDir::toNativeSeparators(cartella)),
        u"Data della verifica: %1"_s.arg(momento.toString(u"dd/MM/yyyy HH:mm"_s)), QString(),
        u"Schede: %1"_s.arg(schede.size()), u"Registri delle prestazioni: %1"_s.arg(registri),
        u"Prestazioni: %1"_s.arg(prestazioni), u"Foto: %1"_s.arg(nFoto),
        u"Documenti allegati: %1"_s.arg(nDocumenti), QString()};
    if (problemi.isEmpty())
        righe.append(u"Nessun problema trovato."_s);
    else {
        righe.append(u"Problemi trovati: %1"_s.arg(problemi.size()));
        righe.append(problemi);
    }
    // problemi counts only the findings, not the heading or count lines.
    r.problemi = int(problemi.size());
    r.testo = righe.join(u'\n');
    return r;
}

} // namespace VerificaArchivio
