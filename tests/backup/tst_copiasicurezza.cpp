// Backups on real files: the ZIP read back by Python's zipfile and Info-ZIP's unzip, hostile and
// damaged copies refused with nothing changed, a copy taken while another process adds cards,
// the automatic copies and the archive check.

#include "archive/tschedadipendente.h"
#include "backup/copiasicurezza.h"
#include "backup/verificaarchivio.h"
#include "common/avanzamento.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "register/tschedalavoro.h"
#include "support/contatore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using CopiaSicurezza::Stato;

namespace {

const QDateTime kMomento(QDate(2026, 3, 14), QTime(9, 26, 53));

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

QByteArray Leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Scheda(const QString &nome, const QString &cf, const QString &file01 = {})
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = cf;
    s.File01 = file01;
    return s.Codifica();
}

QByteArray Voce(const QString &data, const QString &ore)
{
    TSchedaLavoro v;
    v.Data = data;
    v.Attivita = u"Facchinaggio"_s;
    v.Luogo = u"Magazzino"_s;
    v.TotOre = ore;
    return v.Codifica();
}

// Every file under `cartella`, by relative name, with its bytes' hash.
QMap<QString, QByteArray> Istantanea(const QString &cartella)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(cartella).relativeFilePath(p),
            QCryptographicHash::hash(Leggi(p), QCryptographicHash::Sha256).toHex());
    }
    return m;
}

// Runs Debian's python3 (its zipfile is the reference) with `script`; returns its standard output, failing
// the test on a non-zero exit.
QByteArray Python(const QString &script, const QStringList &argomenti = {})
{
    QProcess p;
    p.start(u"/usr/bin/python3"_s, QStringList {u"-c"_s, script} + argomenti);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning().noquote() << QString::fromUtf8(p.readAllStandardError());
    [&] { QCOMPARE(p.exitCode(), 0); }();
    return p.readAllStandardOutput();
}

// Python: rewrites the good copy argv[1] into argv[2] with one hostile change named by argv[3].
const QString kOstile = uR"PY(
import hashlib, json, sys, zipfile, struct
src, dst, modo = sys.argv[1], sys.argv[2], sys.argv[3]
z = zipfile.ZipFile(src)
man = json.loads(z.read('orvalda-copia.json'))
voci = [(i.filename, z.read(i.filename)) for i in z.infolist() if i.filename != 'orvalda-copia.json']
extra = []  # (name, data, external attr, listed in the manifest, manifest size or None)
def elenca(nome, dati, dim=None):
    man['file'].append({'nome': nome, 'dimensione': len(dati) if dim is None else dim,
                        'sha256': hashlib.sha256(dati).hexdigest()})
if modo == 'risalita':
    extra.append(('../fuori.txt', b'x', None, True, None))
elif modo == 'risalitaInterna':
    extra.append(('Documenti_Allegati/../../fuori.txt', b'x', None, True, None))
elif modo == 'assoluto':
    extra.append(('/tmp/orvalda-fuori.txt', b'x', None, True, None))
elif modo == 'barraRovescia':
    extra.append(('Documenti_Allegati\\..\\..\\fuori.txt', b'x', None, True, None))
elif modo == 'collegamento':
    extra.append(('Documenti_Allegati/collegamento.pdf', b'../../../etc/passwd', 0o120777 << 16, True, None))
elif modo == 'sconosciuto':
    extra.append(('programma.exe', b'MZ', None, True, None))
elif modo == 'nonElencato':
    extra.append(('Documenti_Allegati/extra.pdf', b'%PDF', None, False, None))
elif modo == 'bomba':
    extra.append(('Documenti_Allegati/zeri.pdf', bytes(20_000_000), None, True, 100))
elif modo == 'bombaNascosta':
    extra.append(('Documenti_Allegati/zeri.pdf', bytes(20_000_000), None, True, 100))
elif modo == 'bombaOltreUnBlocco':
    extra.append(('Documenti_Allegati/zeri.pdf', bytes(20_000_000), None, True, 300_000))
elif modo == 'impronta':
    man['file'][0]['sha256'] = '0' * 64
elif modo == 'formatoNuovo':
    man['formato'] = 2
    man['versione'] = '9.0'
elif modo == 'versioneVecchia':
    man['versione'] = '0.9'
    del man['conteggi']
elif modo == 'manca':
    voci = voci[1:]
for nome, dati, attr, elencato, dim in extra:
    if elencato:
        elenca(nome, dati, dim)
out = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)
for nome, dati in voci:
    out.writestr(zipfile.ZipInfo(nome) if modo == 'crc' else nome, dati)
for nome, dati, attr, elencato, dim in extra:
    info = zipfile.ZipInfo(nome)
    info.compress_type = zipfile.ZIP_DEFLATED
    if attr is not None:
        info.create_system = 3
        info.external_attr = attr
    out.writestr(info, dati)
if modo != 'senzaManifesto':
    out.writestr('orvalda-copia.json', json.dumps(man))
out.close()
b = bytearray(open(dst, 'rb').read())
if modo == 'crc':
    # Stored entries: change one byte of the archive's data, so that only the CRC can tell.
    i = zipfile.ZipFile(dst).getinfo('Archivio_Dipendenti.pro')
    n, e = struct.unpack('<HH', b[i.header_offset + 26:i.header_offset + 30])
    b[i.header_offset + 30 + n + e + 5] ^= 0xFF
if modo in ('bombaNascosta', 'bombaOltreUnBlocco'):
    # The headers claim a small size: only reading the data shows what it expands to.
    finta = 100 if modo == 'bombaNascosta' else 300_000
    z2 = zipfile.ZipFile(dst)
    i = z2.getinfo('Documenti_Allegati/zeri.pdf')
    struct.pack_into('<I', b, i.header_offset + 22, finta)
    p = 0
    while True:
        p = b.find(b'PK\x01\x02', p)
        if p < 0: break
        n = struct.unpack('<H', b[p + 28:p + 30])[0]
        if bytes(b[p + 46:p + 46 + n]) == b'Documenti_Allegati/zeri.pdf':
            struct.pack_into('<I', b, p + 24, finta)
        p += 4
if modo == 'nonZip':
    b = bytearray(b'questo non e uno zip' * 10)
open(dst, 'wb').write(b)
)PY"_s;

class TstCopiaSicurezza : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_radice;
    QString m_dati;

    // A small data folder with every file kind, a torn tail, a journal and files outside the layout.
    void Popola(const QString &dati)
    {
        QByteArray archivio = Scheda(u"Rossi Mario"_s, u"RSSMRA80A01H501U"_s, u"contratto è.pdf"_s)
            + Scheda(u"Bianchi Anna"_s, u"BNCNNA85M41F205X"_s)
            + Scheda(u"Verdi Luca"_s, u"VRDLCU90B02L219K"_s);
        Scrivi(dati + u"/Archivio_Dipendenti.pro"_s, archivio + QByteArray(100, 'x'));
        Scrivi(dati + u"/unins000.dll"_s, "[Accesso]\nValore=1A2B3C\n");
        Scrivi(dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s,
            Voce(u"01/02/2026"_s, u"8"_s) + Voce(u"02/02/2026"_s, u"6"_s));
        Scrivi(dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_BNCNNA85M41F205X.pro"_s,
            Voce(u"03/02/2026"_s, u"4"_s));
        for (int p = 1; p <= 3; ++p)
            Scrivi(dati + u"/Anagrafica/Scheda_Dipendente_%1.jpg"_s.arg(p), QByteArray(2000 + p, char(p)));
        Scrivi(dati + u"/Documenti_Allegati/contratto è.pdf"_s, "%PDF-1.4 contratto");
        Scrivi(dati + u"/Documenti_Allegati/vuoto.txt"_s, QByteArray());
        // Not data of the program: never copied.
        Scrivi(dati + u"/orvalda"_s, "ELF");
        Scrivi(dati + u"/Anagrafica/appunti.txt"_s, "appunti");
    }

    QString Copia(const QString &nome = u"copia.zip"_s)
    {
        const QString zip = m_radice.filePath(nome);
        const auto e = CopiaSicurezza::Crea(m_dati, zip, kMomento);
        [&] { QCOMPARE(int(e.stato), int(Stato::Riuscito)); }();
        return zip;
    }

private slots:
    void init()
    {
        m_dati = m_radice.filePath(u"Orvalda"_s);
        QDir(m_dati).removeRecursively();
        for (const QString &n : QDir(m_radice.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(m_radice.filePath(n)).removeRecursively();
        for (const QString &n : QDir(m_radice.path()).entryList(QDir::Files))
            QFile::remove(m_radice.filePath(n));
        Popola(m_dati);
        FileRecord::ImpostaAttesa(200ms);
    }

    // The copy as Python's zipfile and Info-ZIP see it: every entry reads, the names are those of
    // the layout, the manifest's hashes and counts are those of the files.
    void copiaLettaDaClientiReali()
    {
        const QString zip = Copia();
        QVERIFY(!QFileInfo::exists(zip + u".parziale"_s));
        const QByteArray uscita = Python(uR"PY(
import hashlib, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
man = json.loads(z.read('orvalda-copia.json'))
for f in man['file']:
    d = z.read(f['nome'])
    assert hashlib.sha256(d).hexdigest() == f['sha256'], f['nome']
    assert len(d) == f['dimensione'], f['nome']
c = man['conteggi']
print(sorted(z.namelist()))
print(man['data'], man['versione'], c['schede'], c['registri'], c['prestazioni'], c['foto'], c['documenti'])
)PY"_s,
            {zip});
        const QList<QByteArray> righe = uscita.trimmed().split('\n');
        QCOMPARE(QString::fromUtf8(righe.value(0)),
            u"['Anagrafica/Scheda_Dipendente_1.jpg', 'Anagrafica/Scheda_Dipendente_2.jpg', "
            u"'Anagrafica/Scheda_Dipendente_3.jpg', 'Archivio_Dipendenti.pro', "
            u"'Archivio_Lavori/Lavori_Dipendente_CF_BNCNNA85M41F205X.pro', "
            u"'Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro', 'Documenti_Allegati/contratto "
            u"è.pdf', "
            u"'Documenti_Allegati/vuoto.txt', 'orvalda-copia.json', 'unins000.dll']"_s);
        QCOMPARE(righe.value(1), "2026-03-14T09:26:53 1.0 3 2 3 3 2");

        QProcess unzip;
        unzip.start(u"unzip"_s, {u"-t"_s, zip});
        QVERIFY(unzip.waitForFinished(60000));
        QCOMPARE(unzip.exitCode(), 0);
        QVERIFY(unzip.readAllStandardOutput().contains("No errors detected"));
    }

    // Make a copy, lose the data folder, restore: every file is back byte for byte, the torn
    // tail of the archive included (a backup changes nothing); the check counts the torn tail.
    void ripristinoDopoLaPerdita()
    {
        const QMap<QString, QByteArray> prima = Istantanea(m_dati);
        const QString zip = Copia();
        const auto c = CopiaSicurezza::Controlla(zip);
        QVERIFY(c.valida);
        QCOMPARE(c.conteggi.schede, 3);
        QCOMPARE(c.conteggi.incompleti, 1);
        QVERIFY(c.conteggi.password);
        QVERIFY(QDir(m_dati).removeRecursively());

        const auto e = CopiaSicurezza::Ripristina(zip, m_dati, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Riuscito));
        QMap<QString, QByteArray> atteso = prima;
        atteso.remove(u"orvalda"_s);
        atteso.remove(u"Anagrafica/appunti.txt"_s);
        QCOMPARE(Istantanea(m_dati), atteso);
        QCOMPARE(QFileInfo(m_dati + u"/Archivio_Dipendenti.pro"_s).size(),
            3 * TSchedaDipendente::Dimensione + 100);
        // The folder restored over was gone: an empty sibling holds what it had.
        QCOMPARE(e.percorso, m_radice.filePath(u"Orvalda-prima-del-ripristino-2026-03-14-092653"_s));
        QVERIFY(Istantanea(e.percorso).isEmpty());
        QVERIFY(!QFileInfo::exists(m_radice.filePath(u"Orvalda-ripristino-in-corso-2026-03-14-092653"_s)));
    }

    // Restoring over changed data: the copy's contents in place, the former ones whole in the
    // sibling folder, files outside the layout left where they are.
    void ripristinoSpostaIlContenutoPrecedente()
    {
        const QString zip = Copia();
        const QByteArray nuovaScheda = Scheda(u"Neri Paolo"_s, u"NRIPLA70C03D612Z"_s);
        {
            FileRecord f(m_dati + u"/Archivio_Dipendenti.pro"_s, TSchedaDipendente::Dimensione);
            QVERIFY(f.Apri(FileRecord::Uso::Scrittura));
            QCOMPARE(f.Aggiungi(nuovaScheda), 4);
        }
        Scrivi(m_dati + u"/Documenti_Allegati/nuovo.pdf"_s, "nuovo");
        const QMap<QString, QByteArray> prima = Istantanea(m_dati);

        const auto e = CopiaSicurezza::Ripristina(zip, m_dati, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Riuscito));
        QMap<QString, QByteArray> spostati = prima;
        spostati.remove(u"orvalda"_s);
        QCOMPARE(Istantanea(e.percorso), spostati);
        QCOMPARE(QFileInfo(m_dati + u"/Archivio_Dipendenti.pro"_s).size(),
            3 * TSchedaDipendente::Dimensione + 100);
        QVERIFY(!QFileInfo::exists(m_dati + u"/Documenti_Allegati/nuovo.pdf"_s));
        QVERIFY(QFileInfo::exists(m_dati + u"/orvalda"_s));
        QCOMPARE(e.conteggi.schede, 3);
    }

    void copieDanneggiateOCostruiteAdArte_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("CRC") << u"crc"_s << u"danneggiata"_s;
        QTest::newRow("../") << u"risalita"_s << u"esce dalla cartella dei dati: «../fuori.txt»"_s;
        QTest::newRow("../ dentro") << u"risalitaInterna"_s << u"esce dalla cartella dei dati"_s;
        QTest::newRow("assoluto") << u"assoluto"_s << u"percorso assoluto: «/tmp/orvalda-fuori.txt»"_s;
        QTest::newRow("barra rovescia") << u"barraRovescia"_s << u"esce dalla cartella dei dati"_s;
        QTest::newRow("collegamento") << u"collegamento"_s << u"collegamento o un file speciale"_s;
        QTest::newRow("sconosciuto") << u"sconosciuto"_s
                                     << u"non fa parte dei dati di Orvalda: «programma.exe»"_s;
        QTest::newRow("non elencato") << u"nonElencato"_s << u"non è nel suo elenco"_s;
        QTest::newRow("bomba") << u"bomba"_s << u"non è quella del suo elenco"_s;
        QTest::newRow("bomba nascosta") << u"bombaNascosta"_s << u"zeri.pdf"_s;
        // More than one read block claimed: the limit holds over the blocks read, not each one.
        QTest::newRow("bomba oltre un blocco")
            << u"bombaOltreUnBlocco"_s
            << u"«Documenti_Allegati/zeri.pdf» nella copia si espande oltre la sua dimensione"_s;
        QTest::newRow("impronta") << u"impronta"_s << u"impronta SHA-256"_s;
        QTest::newRow("versione più recente")
            << u"formatoNuovo"_s << u"versione più recente di Orvalda (9.0)"_s;
        QTest::newRow("senza elenco") << u"senzaManifesto"_s << u"manca l'elenco dei file"_s;
        QTest::newRow("file mancante") << u"manca"_s << u"Nella copia manca il file"_s;
        QTest::newRow("non uno zip") << u"nonZip"_s << u"non è una copia di sicurezza leggibile"_s;
    }
    // A damaged or hostile copy: checked and refused with its reason; the data folder, its
    // parent and every path named in the copy stay as they were.
    void copieDanneggiateOCostruiteAdArte()
    {
        QFETCH(QString, modo);
        QFETCH(QString, motivo);
        QTemporaryDir copie;
        const QString buona = copie.filePath(u"buona.zip"_s);
        QCOMPARE(int(CopiaSicurezza::Crea(m_dati, buona, kMomento).stato), int(Stato::Riuscito));
        const QString ostile = copie.filePath(u"ostile.zip"_s);
        Python(kOstile, {buona, ostile, modo});
        // Something that differs from the copy, to see that it stays.
        Scrivi(m_dati + u"/Documenti_Allegati/dopo la copia.pdf"_s, "dopo");
        const QMap<QString, QByteArray> prima = Istantanea(m_radice.path());

        const auto c = CopiaSicurezza::Controlla(ostile);
        QVERIFY(!c.valida);
        QVERIFY2(c.motivo.contains(motivo), qPrintable(c.motivo));
        const auto e = CopiaSicurezza::Ripristina(ostile, m_dati, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QCOMPARE(e.motivo, c.motivo);
        QCOMPARE(Istantanea(m_radice.path()), prima);
        QVERIFY(!QFileInfo::exists(u"/tmp/orvalda-fuori.txt"_s));
        QVERIFY(!QFileInfo::exists(m_radice.filePath(u"fuori.txt"_s)));
    }

    // A copy made by an older version of the program (same format) restores.
    void copiaDiUnaVersionePrecedente()
    {
        QTemporaryDir copie;
        const QString buona = copie.filePath(u"buona.zip"_s);
        QCOMPARE(int(CopiaSicurezza::Crea(m_dati, buona, kMomento).stato), int(Stato::Riuscito));
        const QString vecchia = copie.filePath(u"vecchia.zip"_s);
        Python(kOstile, {buona, vecchia, u"versioneVecchia"_s});
        const auto c = CopiaSicurezza::Controlla(vecchia);
        QVERIFY2(c.valida, qPrintable(c.motivo));
        QCOMPARE(c.versione, u"0.9"_s);
        QCOMPARE(c.conteggi.schede, 3);
        QCOMPARE(int(CopiaSicurezza::Ripristina(vecchia, m_dati, kMomento).stato), int(Stato::Riuscito));
    }

    // Another computer holds a register: the restore is refused as "in use" and nothing changes.
    void ripristinoConUnRegistroInUso()
    {
        const QString zip = Copia();
        Scrivi(m_dati + u"/Documenti_Allegati/dopo la copia.pdf"_s, "dopo");
        const QMap<QString, QByteArray> prima = Istantanea(m_radice.path());
        int canale[2];
        QCOMPARE(pipe(canale), 0);
        const pid_t figlio = fork();
        if (figlio == 0) {
            FileRecord f(m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_BNCNNA85M41F205X.pro"_s,
                TSchedaLavoro::Dimensione);
            const char pronto = f.Apri(FileRecord::Uso::Lettura) ? 'y' : 'n';
            if (write(canale[1], &pronto, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        char pronto = 0;
        QCOMPARE(read(canale[0], &pronto, 1), 1);
        QCOMPARE(pronto, 'y');
        const auto e = CopiaSicurezza::Ripristina(zip, m_dati, kMomento);
        kill(figlio, SIGKILL);
        waitpid(figlio, nullptr, 0);
        close(canale[0]);
        close(canale[1]);
        QCOMPARE(int(e.stato), int(Stato::Occupato));
        QVERIFY(e.motivo.contains(u"in uso da un altro computer"_s));
        QCOMPARE(Istantanea(m_radice.path()), prima);
    }

    // A copy taken while another process keeps adding cards holds whole records only, numbered
    // one after the other, as many as the archive had at one moment of the copy.
    void copiaMentreUnAltroAggiunge()
    {
        const QString archivio = m_dati + u"/Archivio_Dipendenti.pro"_s;
        QFile::resize(archivio, 0);
        // Enough registers that the copy takes a while, so that additions land during it.
        for (int i = 0; i < 300; ++i)
            Scrivi(m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_X%1.pro"_s.arg(i),
                Voce(u"01/01/2026"_s, u"1"_s).repeated(50));
        int canale[2];
        QCOMPARE(pipe(canale), 0);
        const pid_t figlio = fork();
        if (figlio == 0) {
            for (int n = 1;; ++n) {
                FileRecord f(archivio, TSchedaDipendente::Dimensione);
                if (!f.Apri(FileRecord::Uso::Scrittura)
                    || !f.Aggiungi(Scheda(u"Scheda %1"_s.arg(n), u"CF%1"_s.arg(n, 14, 10, QChar(u'0')))))
                    _exit(1);
                f.Chiudi();
                if (n == 20 && write(canale[1], "y", 1) != 1)
                    _exit(1);
                usleep(300); // a person saving, not a tight loop that never lets a reader in
            }
        }
        FileRecord::ImpostaAttesa(5000ms);
        char pronto = 0;
        QCOMPARE(read(canale[0], &pronto, 1), 1);
        const qint64 primaDellaCopia = QFileInfo(archivio).size() / TSchedaDipendente::Dimensione;
        const QString zip = m_radice.filePath(u"viva.zip"_s);
        const auto e = CopiaSicurezza::Crea(m_dati, zip, kMomento);
        const qint64 dopoLaCopia = QFileInfo(archivio).size() / TSchedaDipendente::Dimensione;
        kill(figlio, SIGKILL);
        waitpid(figlio, nullptr, 0);
        close(canale[0]);
        close(canale[1]);
        QCOMPARE(int(e.stato), int(Stato::Riuscito));

        const QByteArray copiato = Python(
            u"import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('Archivio_Dipendenti.pro'))"_s,
            {zip});
        QCOMPARE(copiato.size() % TSchedaDipendente::Dimensione, 0);
        const int n = int(copiato.size() / TSchedaDipendente::Dimensione);
        QVERIFY2(n >= primaDellaCopia && n <= dopoLaCopia,
            qPrintable(u"%1 fuori da %2..%3"_s.arg(n).arg(primaDellaCopia).arg(dopoLaCopia)));
        QCOMPARE(e.conteggi.schede, n);
        for (int p = 0; p < n; ++p) {
            const TSchedaDipendente s
                = TSchedaDipendente::Decodifica(copiato.constData() + p * TSchedaDipendente::Dimensione);
            QCOMPARE(s.Dipendente, u"Scheda %1"_s.arg(p + 1));
            QCOMPARE(s.CodFisc, u"CF%1"_s.arg(p + 1, 14, 10, QChar(u'0')));
        }
    }

    // Stopping from the progress leaves no copy and no partial file.
    void copiaInterrotta()
    {
        const QString zip = m_radice.filePath(u"interrotta.zip"_s);
        Contatore c(2);
        const auto e = CopiaSicurezza::Crea(m_dati, zip, kMomento, &c);
        QCOMPARE(int(e.stato), int(Stato::Annullato));
        QCOMPARE(c.passi.size(), 2);
        QVERIFY(!QFileInfo::exists(zip));
        QVERIFY(!QFileInfo::exists(zip + u".parziale"_s));
    }

    void avanzamentoFinoAlTotale_data()
    {
        QTest::addColumn<int>("fotoGrandi");
        QTest::newRow("cartella piccola") << 0;
        // The record files, read whole when their entry opens, are a small share of the bytes.
        QTest::newRow("foto grandi") << 4;
    }
    // The progress of a copy, of its check and of a restore never goes back and ends at the
    // whole.
    void avanzamentoFinoAlTotale()
    {
        QFETCH(int, fotoGrandi);
        for (int p = 1; p <= fotoGrandi; ++p) {
            QByteArray foto(3 * 1024 * 1024, Qt::Uninitialized);
            for (qsizetype i = 0; i < foto.size(); ++i)
                foto[i] = char((i * 7919 + p * 31) % 251);
            Scrivi(m_dati + u"/Anagrafica/Scheda_Dipendente_%1.jpg"_s.arg(p), foto);
        }
        const QString zip = m_radice.filePath(u"intera.zip"_s);
        const auto verifica = [](const Contatore &c) {
            QVERIFY(!c.passi.isEmpty());
            QCOMPARE(c.passi.constLast(), (QPair<qint64, qint64>(1000, 1000)));
            for (qsizetype i = 0; i < c.passi.size(); ++i) {
                QCOMPARE(c.passi.at(i).second, 1000);
                if (i > 0)
                    QVERIFY(c.passi.at(i).first >= c.passi.at(i - 1).first);
            }
        };
        Contatore crea;
        QCOMPARE(int(CopiaSicurezza::Crea(m_dati, zip, kMomento, &crea).stato), int(Stato::Riuscito));
        verifica(crea);
        Contatore controlla;
        QVERIFY(CopiaSicurezza::Controlla(zip, &controlla).valida);
        verifica(controlla);
        Contatore ripristina;
        QCOMPARE(
            int(CopiaSicurezza::Ripristina(zip, m_dati, kMomento, &ripristina).stato), int(Stato::Riuscito));
        verifica(ripristina);
    }

    // A destination that cannot be written (its parent is a file, which holds for root too).
    void destinazioneNonScrivibile()
    {
        Scrivi(m_radice.filePath(u"unfile"_s), "x");
        const QString zip = m_radice.filePath(u"unfile/copia.zip"_s);
        const auto e = CopiaSicurezza::Crea(m_dati, zip, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY(!e.motivo.isEmpty());
        QVERIFY(!QFileInfo::exists(zip));
    }

    // A data folder that has gone (renamed, an unplugged disk) is no copy of nothing: the copy
    // fails naming the folder, and writes no file.
    void copiaDiUnaCartellaScomparsa()
    {
        const QString spostata = m_radice.filePath(u"Spostata"_s);
        QVERIFY(QDir().rename(m_dati, spostata));
        const QString zip = m_radice.filePath(u"copia.zip"_s);
        const auto e = CopiaSicurezza::Crea(m_dati, zip, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.contains(u"«%1»"_s.arg(QDir::toNativeSeparators(m_dati))), qPrintable(e.motivo));
        QVERIFY(!QFileInfo::exists(zip));
        QVERIFY(!QFileInfo::exists(zip + u".parziale"_s));
    }

    // The reasons reach the user: in Italian, never the system's or libzip's English.
    void motivoInItaliano()
    {
        // The name fits, but not libzip's temporary file beside it ("Failure to create temporary
        // file" in libzip's words).
        const QString zip = m_radice.filePath(QString(237, u'c') + u".zip"_s);
        const auto e = CopiaSicurezza::Crea(m_dati, zip, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.endsWith(u": il nome è troppo lungo"_s), qPrintable(e.motivo));
    }

    void copiaAutomaticaSenzaDati_data()
    {
        QTest::addColumn<bool>("scomparsa");
        QTest::newRow("cartella scomparsa") << true;
        QTest::newRow("cartella svuotata") << false;
    }
    // Leaving the program with the data folder gone or emptied makes no copy and removes none of
    // the ten that hold the data; it says why, naming the folder.
    void copiaAutomaticaSenzaDati()
    {
        QFETCH(bool, scomparsa);
        const QString cartella = m_radice.filePath(u"copie"_s);
        QVERIFY(QDir().mkpath(cartella));
        const QString seme = Copia(u"seme.zip"_s);
        for (int i = 0; i < CopiaSicurezza::CopieAutomaticheTenute; ++i)
            QVERIFY(QFile::copy(
                seme, cartella + u"/Orvalda-copia-2026-01-%1-120000.zip"_s.arg(i + 1, 2, 10, QChar(u'0'))));
        const QMap<QString, QByteArray> copie = Istantanea(cartella);
        if (scomparsa) {
            QVERIFY(QDir().rename(m_dati, m_radice.filePath(u"Spostata"_s)));
        } else {
            QVERIFY(QDir(m_dati).removeRecursively());
            QVERIFY(QDir().mkpath(m_dati));
        }
        const auto e = CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.contains(u"«%1»"_s.arg(QDir::toNativeSeparators(m_dati))), qPrintable(e.motivo));
        QCOMPARE(Istantanea(cartella), copie);
    }

    // An empty data folder with no earlier copy is a copy like any other (a new installation).
    void copiaAutomaticaDiUnaCartellaNuova()
    {
        QVERIFY(QDir(m_dati).removeRecursively());
        QVERIFY(QDir().mkpath(m_dati));
        const QString cartella = m_radice.filePath(u"copie"_s);
        QCOMPARE(
            int(CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento).stato), int(Stato::Riuscito));
        QCOMPARE(QDir(cartella).entryList(QDir::Files).size(), 1);
    }

    void cartellaDelleCopie_data()
    {
        QTest::addColumn<QString>("cartella"); // relative to the temporary root; "@" a link to the data
        QTest::addColumn<bool>("ammessa");
        QTest::newRow("la cartella dei dati") << u"Orvalda"_s << false;
        QTest::newRow("una sua sottocartella") << u"Orvalda/Documenti_Allegati"_s << false;
        QTest::newRow("una cartella nuova dentro") << u"Orvalda/copie/nuove"_s << false;
        QTest::newRow("dentro, per un collegamento") << u"@/copie"_s << false;
        QTest::newRow("accanto, nome che comincia allo stesso modo") << u"Orvalda2"_s << true;
        QTest::newRow("accanto") << u"copie"_s << true;
    }
    // A copies folder inside the data folder would make each copy hold all the earlier ones: it
    // is refused by name, and nothing is written.
    void cartellaDelleCopie()
    {
        QFETCH(QString, cartella);
        QFETCH(bool, ammessa);
        QFile::remove(m_radice.filePath(u"@"_s));
        QVERIFY(QFile::link(m_dati, m_radice.filePath(u"@"_s)));
        const QString percorso = m_radice.filePath(cartella);
        QCOMPARE(CopiaSicurezza::CartellaCopieAmmessa(percorso, m_dati), ammessa);
        const QMap<QString, QByteArray> prima = Istantanea(m_dati);
        const auto e = CopiaSicurezza::CopiaAutomatica(m_dati, percorso, kMomento);
        if (ammessa) {
            QCOMPARE(int(e.stato), int(Stato::Riuscito));
            return;
        }
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.contains(u"«%1»"_s.arg(QDir::toNativeSeparators(percorso))), qPrintable(e.motivo));
        QCOMPARE(Istantanea(m_dati), prima);
    }

    void copiaAlPostoDiUnFileDeiDati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("archivio") << u"Archivio_Dipendenti.pro"_s;
        QTest::newRow("documento") << u"Documenti_Allegati/contratto è.pdf"_s;
    }
    // A copy saved over a file of the data would destroy it: refused, the file as it was.
    void copiaAlPostoDiUnFileDeiDati()
    {
        QFETCH(QString, nome);
        const QMap<QString, QByteArray> prima = Istantanea(m_dati);
        const auto e = CopiaSicurezza::Crea(m_dati, m_dati + u'/' + nome, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.contains(u"non può prendere il posto"_s), qPrintable(e.motivo));
        QCOMPARE(Istantanea(m_dati), prima);
    }

    // A copy made by hand among the documents does not hold itself.
    void copiaNellaCartellaDeiDocumenti()
    {
        const QString zip = m_dati + u"/Documenti_Allegati/copia.zip"_s;
        QCOMPARE(int(CopiaSicurezza::Crea(m_dati, zip, kMomento).stato), int(Stato::Riuscito));
        const QByteArray nomi
            = Python(u"import sys, zipfile; print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))"_s, {zip});
        QVERIFY2(!nomi.contains("copia.zip"), nomi.constData());
        QVERIFY(nomi.contains("Documenti_Allegati/vuoto.txt"));
    }

    void collegamentoFuoriDallaCartella_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("archivio") << u"Archivio_Dipendenti.pro"_s;
        QTest::newRow("password") << u"unins000.dll"_s;
        QTest::newRow("registro") << u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;
        QTest::newRow("foto") << u"Anagrafica/Scheda_Dipendente_2.jpg"_s;
        QTest::newRow("documento") << u"Documenti_Allegati/contratto è.pdf"_s;
    }
    // A data file that is a symbolic link to a file outside the folder: its target never enters
    // the copy, whatever the file's kind.
    void collegamentoFuoriDallaCartella()
    {
        QFETCH(QString, nome);
        const QString segreto = m_radice.filePath(u"segreto.txt"_s);
        const QByteArray dentro
            = QByteArray("SEGRETO-FUORI-DALLA-CARTELLA").repeated(TSchedaLavoro::Dimensione);
        Scrivi(segreto, dentro);
        QVERIFY(QFile::remove(m_dati + u'/' + nome));
        QVERIFY(QFile::link(segreto, m_dati + u'/' + nome));
        const QString zip = Copia();
        const QByteArray uscita = Python(uR"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(sys.argv[2] in z.namelist(), any(b'SEGRETO' in z.read(n) for n in z.namelist()))
)PY"_s,
            {zip, nome});
        QCOMPARE(uscita.trimmed(), "False False");
    }

    // A data folder shared by a group (2775): what a restore puts in it stays writable by the
    // group, whatever the umask the copy was unpacked with; a private folder stays private.
    void restoreKeepsTheGroupsRights_data()
    {
        QTest::addColumn<int>("modoCartella");
        QTest::addColumn<bool>("diGruppo");
        QTest::newRow("cartella d'ufficio 2775") << 02775 << true;
        QTest::newRow("cartella privata 0755") << 0755 << false;
    }
    void restoreKeepsTheGroupsRights()
    {
        QFETCH(int, modoCartella);
        QFETCH(bool, diGruppo);
        const QString zip = Copia();
        QVERIFY(::chmod(QFile::encodeName(m_dati).constData(), mode_t(modoCartella)) == 0);
        const mode_t prima = ::umask(022);
        const auto e = CopiaSicurezza::Ripristina(zip, m_dati, kMomento);
        ::umask(prima);
        QCOMPARE(int(e.stato), int(Stato::Riuscito));
        int visti = 0;
        QDirIterator it(m_dati, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            // Only what the copy holds: the archive, the password and the three folders.
            const QString primo = QDir(m_dati).relativeFilePath(p).section(u'/', 0, 0);
            if (!QStringList {u"Archivio_Dipendenti.pro"_s, u"unins000.dll"_s, u"Archivio_Lavori"_s,
                    u"Anagrafica"_s, u"Documenti_Allegati"_s}
                     .contains(primo))
                continue;
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(p).constData(), &st) == 0);
            ++visti;
            QVERIFY2(bool(st.st_mode & S_IWGRP) == diGruppo, qPrintable(p));
            if (S_ISDIR(st.st_mode))
                QVERIFY2(bool(st.st_mode & S_ISGID) == diGruppo, qPrintable(p));
        }
        QVERIFY(visti >= 5);
    }

    void rinominaFallitaDuranteIlRipristino_data()
    {
        QTest::addColumn<int>("dopo"); // renames that succeed before the one that fails
        QTest::addColumn<QString>("ostacolo"); // a file that takes the next rename's name for a while
        // The current contents go aside (password, three folders), then the copy's take their
        // place in the same order; the archive is swapped last, in one step.
        QTest::newRow("spostando, dopo la password") << 1 << u"prima/Archivio_Lavori"_s;
        QTest::newRow("spostando, dopo i registri") << 2 << u"prima/Anagrafica"_s;
        QTest::newRow("posando, dopo la password") << 5 << u"dati/Archivio_Lavori"_s;
        QTest::newRow("posando, dopo le foto") << 7 << u"dati/Documenti_Allegati"_s;
    }
    // A rename that fails half-way through the swap: the data folder is left as it was, and no
    // staging folder stays behind.
    void rinominaFallitaDuranteIlRipristino()
    {
        QFETCH(int, dopo);
        QFETCH(QString, ostacolo);
        const QString zip = Copia();
        Scrivi(m_dati + u"/Documenti_Allegati/dopo la copia.pdf"_s, "dopo");
        const QMap<QString, QByteArray> prima = Istantanea(m_dati);
        const QString marca = kMomento.toString(u"yyyy-MM-dd-HHmmss"_s);
        const QString precedente = m_radice.filePath(u"Orvalda-prima-del-ripristino-"_s + marca);
        const QString appoggio = m_radice.filePath(u"Orvalda-ripristino-in-corso-"_s + marca);
        const QString percorso
            = ostacolo.startsWith(u"prima/"_s) ? precedente + ostacolo.mid(5) : m_dati + ostacolo.mid(4);
        // The obstacle comes after the rename `dopo` and goes with the next one that succeeds
        // (the first of the undoing), as a file another program holds for a moment.
        int rinominati = 0;
        FileNativo::ImpostaOsservatore([&](const FileNativo::Operazione &op) {
            if (op.tipo != FileNativo::Operazione::Tipo::Rinomina)
                return;
            ++rinominati;
            if (rinominati == dopo)
                Scrivi(percorso, "di mezzo");
            else if (rinominati == dopo + 1)
                QFile::remove(percorso);
        });
        const auto e = CopiaSicurezza::Ripristina(zip, m_dati, kMomento);
        FileNativo::ImpostaOsservatore({});
        QVERIFY2(rinominati > dopo, qPrintable(QString::number(rinominati)));
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.startsWith(u"Impossibile "_s), qPrintable(e.motivo));
        QCOMPARE(Istantanea(m_dati), prima);
        QVERIFY(!QFileInfo::exists(appoggio));
        QVERIFY(!QFileInfo::exists(precedente));
    }

    void copieAutomatiche_data()
    {
        QTest::addColumn<int>("esistenti");
        QTest::addColumn<int>("tenute");
        QTest::addColumn<bool>("primaTolta");
        QTest::newRow("9 + 1 = 10, nessuna tolta") << 9 << 10 << false;
        QTest::newRow("10 + 1 = 11, tolta la più vecchia") << 10 << 10 << true;
    }
    // The automatic copy keeps the newest ten of its own copies and leaves other files alone.
    void copieAutomatiche()
    {
        QFETCH(int, esistenti);
        QFETCH(int, tenute);
        QFETCH(bool, primaTolta);
        const QString cartella = m_radice.filePath(u"copie"_s);
        QVERIFY(QDir().mkpath(cartella));
        const QString vecchia = Copia(u"seme.zip"_s);
        for (int i = 0; i < esistenti; ++i)
            QVERIFY(QFile::copy(vecchia,
                cartella + u"/Orvalda-copia-2026-01-%1-120000.zip"_s.arg(i + 1, 2, 10, QChar(u'0'))));
        Scrivi(cartella + u"/Orvalda-copia-2025-01-01.zip"_s, "fatta a mano");
        Scrivi(cartella + u"/altro.txt"_s, "altro");
        Scrivi(m_dati + u"/Documenti_Allegati/nuovo.pdf"_s, "nuovo");

        const auto e = CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento);
        QCOMPARE(int(e.stato), int(Stato::Riuscito));
        const QStringList automatiche
            = QDir(cartella).entryList({u"Orvalda-copia-2*-*-*-*.zip"_s}, QDir::Files, QDir::Name);
        QCOMPARE(automatiche.size(), tenute);
        QCOMPARE(automatiche.last(), u"Orvalda-copia-2026-03-14-092653.zip"_s);
        QCOMPARE(!automatiche.contains(u"Orvalda-copia-2026-01-01-120000.zip"_s), primaTolta);
        QVERIFY(QFileInfo::exists(cartella + u"/Orvalda-copia-2025-01-01.zip"_s));
        QVERIFY(QFileInfo::exists(cartella + u"/altro.txt"_s));
    }

    // Only when something changed since the last automatic copy.
    void copiaAutomaticaSoloSeCambiato()
    {
        const QString cartella = m_radice.filePath(u"copie"_s);
        QCOMPARE(
            int(CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento).stato), int(Stato::Riuscito));
        QCOMPARE(int(CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento.addSecs(60)).stato),
            int(Stato::NienteDaFare));
        {
            FileRecord f(m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s,
                TSchedaLavoro::Dimensione);
            QVERIFY(f.Apri(FileRecord::Uso::Scrittura));
            QVERIFY(f.Aggiungi(Voce(u"05/02/2026"_s, u"3"_s)));
        }
        QCOMPARE(int(CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento.addSecs(120)).stato),
            int(Stato::Riuscito));
        QFile::remove(m_dati + u"/Anagrafica/Scheda_Dipendente_3.jpg"_s);
        QCOMPARE(int(CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento.addSecs(180)).stato),
            int(Stato::Riuscito));
        QCOMPARE(QDir(cartella).entryList(QDir::Files).size(), 3);

        // A card rewritten in place: same size and, on a disk that keeps coarse times (a USB
        // stick's FAT keeps two seconds), the same moment.
        const QString archivio = m_dati + u"/Archivio_Dipendenti.pro"_s;
        const QDateTime moment = QFileInfo(archivio).lastModified();
        const qint64 dimensione = QFileInfo(archivio).size();
        {
            FileRecord f(archivio, TSchedaDipendente::Dimensione);
            QVERIFY(f.Apri(FileRecord::Uso::Scrittura));
            QVERIFY(f.Riscrivi(2, Scheda(u"Bianchi Anna Maria"_s, u"BNCNNA85M41F205X"_s)));
        }
        QFile a(archivio);
        QVERIFY(a.open(QIODevice::ReadWrite));
        QVERIFY(a.setFileTime(moment, QFileDevice::FileModificationTime));
        a.close();
        QCOMPARE(QFileInfo(archivio).size(), dimensione);
        QCOMPARE(QFileInfo(archivio).lastModified(), moment);
        QCOMPARE(int(CopiaSicurezza::CopiaAutomatica(m_dati, cartella, kMomento.addSecs(240)).stato),
            int(Stato::Riuscito));
        QCOMPARE(QDir(cartella).entryList(QDir::Files).size(), 4);
    }

    // The archive check finds what was planted, and changes nothing.
    void verificaArchivio()
    {
        const QString registro = m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;
        Scrivi(registro,
            Voce(u"01/02/2026"_s, u"8"_s) + Voce(u"31/02/2026"_s, u"6"_s) + Voce(u"03/02/2026"_s, u"otto"_s)
                + QByteArray(40, 'z'));
        Scrivi(m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_ZZZZZZ00Z00Z000Z.pro"_s,
            Voce(u"01/02/2026"_s, u"1"_s));
        Scrivi(
            m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_VRDLCU90B02L219K.pro.ripristino"_s, "giornale");
        Scrivi(m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_VRDLCU90B02L219K.pro"_s, QByteArray());
        QFile::remove(m_dati + u"/Anagrafica/Scheda_Dipendente_2.jpg"_s);
        QFile::remove(m_dati + u"/Documenti_Allegati/contratto è.pdf"_s);
        {
            FileRecord f(m_dati + u"/Archivio_Dipendenti.pro"_s, TSchedaDipendente::Dimensione);
            QVERIFY(f.Apri(FileRecord::Uso::Scrittura));
            QCOMPARE(f.Riscrivi(3, Scheda(u"Verdi Luca"_s, u"RSSMRA80A01H501U"_s)), true);
        }
        const QMap<QString, QByteArray> prima = Istantanea(m_dati);

        const auto r = VerificaArchivio::Verifica(m_dati, kMomento);
        QCOMPARE(Istantanea(m_dati), prima);
        const QStringList righe = r.testo.split(u'\n');
        for (const QString &attesa :
            {
                u"Schede: 3"_s,
                u"Registri delle prestazioni: 4"_s,
                u"Prestazioni: 5"_s,
                u"- Archivio_Dipendenti.pro: dopo l'ultima scheda intera ci sono 100 byte di una scheda incompleta."_s,
                u"- Registro RSSMRA80A01H501U: dopo l'ultima prestazione intera ci sono 40 byte di una prestazione incompleta."_s,
                u"- Registro RSSMRA80A01H501U, prestazione n. 2: la data «31/02/2026» non si legge."_s,
                u"- Registro RSSMRA80A01H501U, prestazione n. 3: le ore «otto» non si leggono."_s,
                u"- Registro ZZZZZZ00Z00Z000Z: nessuna scheda ha questo codice fiscale."_s,
                u"- Registro VRDLCU90B02L219K: nessuna scheda ha questo codice fiscale."_s,
                u"- Scheda n. 2 (Bianchi Anna): manca la foto."_s,
                u"- Scheda n. 1 (Rossi Mario): manca il documento allegato «contratto è.pdf»."_s,
                u"- Il codice fiscale RSSMRA80A01H501U è in più schede: n. 1, 3."_s,
            }) {
            QVERIFY2(righe.contains(attesa), qPrintable(attesa + u"\n---\n"_s + r.testo));
        }
        QVERIFY(r.testo.contains(u"Lavori_Dipendente_CF_VRDLCU90B02L219K.pro: è rimasto il giornale"_s));
        QCOMPARE(r.problemi, 10);
    }

    void verificaArchivioSenzaProblemi()
    {
        QFile::resize(m_dati + u"/Archivio_Dipendenti.pro"_s, 3 * TSchedaDipendente::Dimensione);
        Scrivi(m_dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_VRDLCU90B02L219K.pro"_s, QByteArray());
        const auto r = VerificaArchivio::Verifica(m_dati, kMomento);
        QVERIFY2(r.testo.endsWith(u"\nNessun problema trovato."_s), qPrintable(r.testo));
        QCOMPARE(r.problemi, 0);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TstCopiaSicurezza)
#include "tst_copiasicurezza.moc"
