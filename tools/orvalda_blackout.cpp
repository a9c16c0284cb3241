// Power cuts at every point of every kind of save. Each save is run once with the file layer's
// operations recorded; then the disk is rebuilt as a power cut could leave it after each prefix
// of those operations: what was synced is there, and any part of what was not (writes dropped,
// kept out of order, or torn at 512-byte sectors; a folder's entries count only once that
// folder was synced). Every state is opened with the program's own reading code, and must hold
// every save that was confirmed before the cut, whole, and the save under way either wholly
// done or not at all.
//
//   orvalda_blackout [--varianti N] [--seme S] [--tipo NOME]
//
// N is the number of random choices of unsynced operations tried at each point, beside the
// fixed ones (none, all, each one alone, all but each one).

#include "access/password.h"
#include "archive/archiviodipendenti.h"
#include "card/allegati.h"
#include "common/cartelle.h"
#include "common/filenativo.h"
#include "common/layoutdati.h"
#include "photo/fotoscheda.h"
#include "register/registrolavori.h"
#include "registri.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;
using Tipo = FileNativo::Operazione::Tipo;

namespace {

constexpr std::int64_t kSettore = 512;

std::string Normale(const fs::path &p)
{
    std::string s = fs::absolute(p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string Sopra(const std::string &p)
{
    return fs::path(p).parent_path().string();
}

// A disk: files are inodes reached by names; folders are a set of names.
struct Disco
{
    std::map<std::string, int> nomi;
    std::set<std::string> cartelle;
    std::vector<std::string> inode;
};

// One operation as the disk sees it.
struct Passo
{
    enum class Cosa { Crea, Scrivi, Tronca, SyncFile, Rinomina, Rimuovi, NuovaCartella, SyncCartella } cosa;
    int inode = -1;
    std::string percorso, destinazione, cartella; // cartella: the folder whose entry changes or is synced
    std::int64_t offset = 0;
    std::string dati;
    bool Dati() const { return cosa == Cosa::Scrivi || cosa == Cosa::Tronca; }
    bool Voce() const
    {
        return cosa == Cosa::Crea || cosa == Cosa::Rinomina || cosa == Cosa::Rimuovi
            || cosa == Cosa::NuovaCartella;
    }
};

void Applica(Disco &d, const Passo &p, const std::vector<bool> *settori)
{
    switch (p.cosa) {
    case Passo::Cosa::Crea:
        if (d.cartelle.count(p.cartella))
            d.nomi[p.percorso] = p.inode;
        break;
    case Passo::Cosa::Scrivi: {
        std::string &f = d.inode[size_t(p.inode)];
        const std::int64_t fine = p.offset + std::int64_t(p.dati.size());
        for (std::int64_t s = p.offset / kSettore; s * kSettore < fine; ++s) {
            if (settori && !(*settori)[size_t(s - p.offset / kSettore)])
                continue;
            const std::int64_t da = std::max(p.offset, s * kSettore);
            const std::int64_t a = std::min(fine, (s + 1) * kSettore);
            if (std::int64_t(f.size()) < a)
                f.resize(size_t(a), '\0');
            f.replace(size_t(da), size_t(a - da), p.dati, size_t(da - p.offset), size_t(a - da));
        }
        break;
    }
    case Passo::Cosa::Tronca:
        d.inode[size_t(p.inode)].resize(size_t(p.offset), '\0');
        break;
    case Passo::Cosa::Rinomina: {
        const auto it = d.nomi.find(p.percorso);
        if (it != d.nomi.end() && p.destinazione == p.percorso)
            break;
        if (it != d.nomi.end() && d.cartelle.count(Sopra(p.destinazione))) {
            const int n = it->second;
            d.nomi.erase(it);
            d.nomi[p.destinazione] = n;
        }
        break;
    }
    case Passo::Cosa::Rimuovi:
        d.nomi.erase(p.percorso);
        break;
    case Passo::Cosa::NuovaCartella:
        if (d.cartelle.count(p.cartella))
            d.cartelle.insert(p.percorso);
        break;
    case Passo::Cosa::SyncFile:
    case Passo::Cosa::SyncCartella:
        break;
    }
}

Disco Fotografa(const QString &radice)
{
    Disco d;
    d.cartelle.insert(Normale(radice.toStdString()));
    QDirIterator it(
        radice, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const std::string n = Normale(p.toStdString());
        if (it.fileInfo().isDir()) {
            d.cartelle.insert(n);
        } else {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly))
                std::abort();
            d.inode.push_back(f.readAll().toStdString());
            d.nomi[n] = int(d.inode.size() - 1);
        }
    }
    return d;
}

// Writes a disk out under `radice`, which stands for the folder `origine` was taken from.
void Scrivi(const Disco &d, const std::string &origine, const QString &radice)
{
    const auto sposta
        = [&](const std::string &p) { return radice + QString::fromStdString(p.substr(origine.size())); };
    for (const std::string &c : d.cartelle) {
        // A folder whose own entry was lost takes its content with it.
        bool raggiungibile = true;
        for (std::string s = c; s.size() > origine.size(); s = Sopra(s))
            raggiungibile = raggiungibile && d.cartelle.count(s);
        if (raggiungibile && c.rfind(origine, 0) == 0)
            QDir().mkpath(sposta(c));
    }
    for (const auto &[nome, n] : d.nomi) {
        if (nome.rfind(origine, 0) != 0 || !QFileInfo(sposta(Sopra(nome))).isDir())
            continue;
        QFile f(sposta(nome));
        if (!f.open(QIODevice::WriteOnly)
            || f.write(d.inode[size_t(n)].data(), qint64(d.inode[size_t(n)].size())) < 0)
            std::abort();
    }
}

// One kind of save: how to set up the folder, the saves (each returns whether it was confirmed),
// and what a user would see of the result.
struct Tipologia
{
    const char *nome;
    std::function<void()> prepara;
    std::vector<std::function<bool()>> salvataggi;
    std::function<std::optional<QByteArray>()> leggi;
};

std::vector<Tipologia> Tipologie()
{
    const auto archivio = [] { return Cartelle::NeiDati(LayoutDati::Archivio()); };
    const auto schede = [archivio](int da, int a) {
        for (int i = da; i <= a; ++i)
            ArchivioProva(archivio()).Aggiungi(u"scheda-iniziale-%1"_s.arg(i));
    };
    // The readers create nothing (the program's reading would make a missing file or folder):
    // what is missing reads as empty.
    const auto leggiArchivio = [archivio]() -> std::optional<QByteArray> {
        if (!QFile::exists(archivio()))
            return QByteArray();
        return ArchivioProva(archivio()).LeggiTutto();
    };
    const QString cf = u"RSSMRA80A01H501U"_s;
    const auto registro = [cf] { return RegistroLavori::PercorsoPer(cf).value_or(QString()); };
    const auto leggiRegistro = [cf]() -> std::optional<QByteArray> {
        const QString p = RegistroLavori::Cartella() + LayoutDati::NomeRegistro(cf);
        if (!QFile::exists(p))
            return QByteArray();
        return RegistroProva(p).LeggiTutto();
    };
    const auto voci = [registro](int n) {
        for (int i = 1; i <= n; ++i)
            RegistroProva(registro()).Aggiungi(u"voce-iniziale-%1 01/02/2024"_s.arg(i));
    };
    const auto password = [] { return Cartelle::NeiDati(LayoutDati::Password()); };
    const auto foto = [](Qt::GlobalColor colore) {
        QImage f(40, 30, QImage::Format_RGB32);
        f.fill(colore);
        return FotoScheda::Scrivi(u"7"_s, f);
    };
    const auto leggiFile = [](const QString &p) -> std::optional<QByteArray> {
        QFile f(p);
        if (!f.exists())
            return QByteArray("(assente)");
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    };
    const auto documento = [](const QByteArray &dati) {
        const QString origine = Cartelle::NeiDati(u"origine.bin"_s);
        QFile f(origine);
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
            std::abort();
        f.close();
        const bool fatto = Allegati::Copia(origine, u"contratto.pdf"_s);
        QFile::remove(origine);
        return fatto;
    };

    return {
        {"scheda, aggiunta", [=] { schede(1, 2); },
            {[=] { return ArchivioProva(archivio()).Aggiungi(u"nuova-A"_s).has_value(); },
                [=] { return ArchivioProva(archivio()).Aggiungi(u"nuova-B"_s).has_value(); }},
            leggiArchivio},
        {"scheda, riscrittura", [=] { schede(1, 3); },
            {[=] { return ArchivioProva(archivio()).Riscrivi(2, u"cambiata-A"_s); },
                [=] { return ArchivioProva(archivio()).Riscrivi(2, u"cambiata-B"_s); }},
            leggiArchivio},
        {"prima scheda", [] {},
            {[=] { return ArchivioProva(archivio()).Aggiungi(u"prima-A"_s).has_value(); },
                [=] { return ArchivioProva(archivio()).Aggiungi(u"prima-B"_s).has_value(); }},
            leggiArchivio},
        {"registro, aggiunta", [=] { voci(2); },
            {[=] { return RegistroProva(registro()).Aggiungi(u"voce-A 03/02/2024"_s).has_value(); },
                [=] { return RegistroProva(registro()).Aggiungi(u"voce-B 04/02/2024"_s).has_value(); }},
            leggiRegistro},
        {"registro, riscrittura", [=] { voci(3); },
            {[=] { return RegistroProva(registro()).Riscrivi(3, u"voce-A 03/02/2024"_s); },
                [=] { return RegistroProva(registro()).Riscrivi(3, u"voce-B 04/02/2024"_s); }},
            leggiRegistro},
        {"prima voce", [] {},
            {[=] { return RegistroProva(registro()).Aggiungi(u"voce-A 03/02/2024"_s).has_value(); },
                [=] { return RegistroProva(registro()).Aggiungi(u"voce-B 04/02/2024"_s).has_value(); }},
            leggiRegistro},
        {"password", [=] { ScriviPassword(password(), u"INIZIALE"_s); },
            {[=] { return ScriviPassword(password(), u"SECONDA"_s); },
                [=] { return ScriviPassword(password(), u"TERZA"_s); }},
            [=]() -> std::optional<QByteArray> {
                const auto p = LeggiPassword(password());
                return p ? std::optional<QByteArray>(p->toUtf8()) : std::nullopt;
            }},
        {"foto", [] {}, {[=] { return foto(Qt::red); }, [=] { return foto(Qt::blue); }},
            [=]() -> std::optional<QByteArray> {
                const QString p = FotoScheda::Percorso(u"7"_s);
                if (QFile::exists(p) && !FotoScheda::Leggi(u"7"_s))
                    return std::nullopt;
                return leggiFile(p);
            }},
        {"allegato", [] {},
            {[=] { return documento(QByteArray(3000, 'a')); },
                [=] { return documento(QByteArray(1700, 'b')); }},
            [=] { return leggiFile(Allegati::Percorso(u"contratto.pdf"_s)); }},
    };
}

struct Esito
{
    qint64 stati = 0;
    qint64 persi = 0; // a confirmed save missing or torn, or a state the reading code refused
    QString primo;
};

Esito Prova(const Tipologia &t, int varianti, unsigned seme)
{
    QTemporaryDir lavoro;
    const QString origine = lavoro.filePath(u"dati"_s);
    QDir().mkpath(origine);
    Cartelle::ImpostaPerProve(origine);
    t.prepara();

    // The recorded run, and what a user sees after each save.
    const std::string radice = Normale(origine.toStdString());
    Disco disco = Fotografa(origine);
    const Disco iniziale = disco;
    std::vector<Passo> passi;
    std::map<std::uint64_t, int> aperti;
    FileNativo::ImpostaOsservatore([&](const FileNativo::Operazione &op) {
        Passo p;
        const std::string percorso = op.percorso.empty() ? std::string() : Normale(op.percorso);
        switch (op.tipo) {
        case Tipo::Apertura:
            if (op.crea) {
                disco.inode.emplace_back();
                p = {Passo::Cosa::Crea, int(disco.inode.size() - 1), percorso, {}, Sopra(percorso), 0, {}};
                aperti[op.file] = p.inode;
                Applica(disco, p, nullptr);
                passi.push_back(p);
            } else {
                const auto it = disco.nomi.find(percorso);
                aperti[op.file] = it == disco.nomi.end() ? -1 : it->second;
            }
            return;
        case Tipo::Scrittura:
            p = {Passo::Cosa::Scrivi, aperti[op.file], {}, {}, {}, op.offset, op.dati};
            break;
        case Tipo::Troncamento:
            p = {Passo::Cosa::Tronca, aperti[op.file], {}, {}, {}, op.offset, {}};
            break;
        case Tipo::Sincronizzazione:
            p = {Passo::Cosa::SyncFile, aperti[op.file], {}, {}, {}, 0, {}};
            break;
        case Tipo::Rinomina:
            p = {Passo::Cosa::Rinomina, -1, percorso, Normale(op.destinazione), Sopra(percorso), 0, {}};
            break;
        case Tipo::Rimozione:
            p = {Passo::Cosa::Rimuovi, -1, percorso, {}, Sopra(percorso), 0, {}};
            break;
        case Tipo::NuovaCartella:
            p = {Passo::Cosa::NuovaCartella, -1, percorso, {}, Sopra(percorso), 0, {}};
            break;
        case Tipo::SincronizzazioneCartella:
            p = {Passo::Cosa::SyncCartella, -1, {}, {}, percorso, 0, {}};
            break;
        }
        if (p.inode < 0
            && (p.cosa == Passo::Cosa::Scrivi || p.cosa == Passo::Cosa::Tronca
                || p.cosa == Passo::Cosa::SyncFile)) {
            std::fprintf(stderr, "%s: un file aperto fuori dalla cartella seguita\n", t.nome);
            std::abort();
        }
        Applica(disco, p, nullptr);
        passi.push_back(p);
    });
    // Reading opens files but changes nothing of them, so it may run while recording.
    std::vector<QByteArray> visti {t.leggi().value_or("?")};
    std::vector<size_t> confermati; // how many steps had been taken when each save was confirmed
    for (const auto &salva : t.salvataggi) {
        if (!salva()) {
            std::fprintf(stderr, "%s: un salvataggio non riesce\n", t.nome);
            std::abort();
        }
        confermati.push_back(passi.size());
        visti.push_back(t.leggi().value_or("?"));
    }
    FileNativo::ImpostaOsservatore({});
    // Files made during the saves start empty and nameless.
    Disco base = iniziale;
    base.inode.resize(disco.inode.size());

    Esito esito;
    std::mt19937 caso(seme);
    const size_t n = passi.size();
    for (size_t k = 0; k <= n; ++k) {
        size_t fatti = 0;
        while (fatti < confermati.size() && confermati[fatti] <= k)
            ++fatti;
        // Synced before the cut: a file's bytes by a sync of that file, a folder's entries by a
        // sync of that folder.
        std::vector<bool> durevole(k, false);
        std::vector<size_t> sospesi;
        for (size_t i = 0; i < k; ++i) {
            const Passo &p = passi[i];
            if (!p.Dati() && !p.Voce())
                continue;
            for (size_t j = i + 1; j < k && !durevole[i]; ++j) {
                const Passo &q = passi[j];
                durevole[i] = p.Dati() ? q.cosa == Passo::Cosa::SyncFile && q.inode == p.inode
                                       : q.cosa == Passo::Cosa::SyncCartella && q.cartella == p.cartella;
            }
            if (!durevole[i])
                sospesi.push_back(i);
        }
        // Which of the unsynced steps reach the disk: none, all, each alone, all but each, and
        // random choices with writes torn at sectors.
        std::vector<std::vector<int>> scelte; // per unsynced step: 0 lost, 1 whole, 2 torn
        scelte.emplace_back(sospesi.size(), 0);
        scelte.emplace_back(sospesi.size(), 1);
        for (size_t i = 0; i < sospesi.size(); ++i) {
            std::vector<int> solo(sospesi.size(), 0), tranne(sospesi.size(), 1);
            solo[i] = 1;
            tranne[i] = 0;
            scelte.push_back(solo);
            scelte.push_back(tranne);
        }
        for (int v = 0; v < varianti && !sospesi.empty(); ++v) {
            std::vector<int> s(sospesi.size());
            for (int &x : s)
                x = int(caso() % 3);
            scelte.push_back(s);
        }
        for (const std::vector<int> &scelta : scelte) {
            Disco d = base;
            size_t prossimo = 0;
            for (size_t i = 0; i < k; ++i) {
                int modo = 1;
                if (prossimo < sospesi.size() && sospesi[prossimo] == i)
                    modo = scelta[prossimo++];
                else if (!durevole[i] && (passi[i].Dati() || passi[i].Voce()))
                    modo = 0;
                if (modo == 0)
                    continue;
                std::vector<bool> settori;
                if (modo == 2 && passi[i].cosa == Passo::Cosa::Scrivi) {
                    const std::int64_t primo = passi[i].offset / kSettore;
                    const std::int64_t ultimo
                        = (passi[i].offset + std::int64_t(passi[i].dati.size()) - 1) / kSettore;
                    for (std::int64_t x = primo; x <= ultimo; ++x)
                        settori.push_back(caso() % 2 == 0);
                }
                Applica(d, passi[i], settori.empty() ? nullptr : &settori);
            }
            QTemporaryDir stato;
            const QString cartella = stato.filePath(u"dati"_s);
            Scrivi(d, radice, cartella);
            QDir().mkpath(cartella);
            Cartelle::ImpostaPerProve(cartella);
            const std::optional<QByteArray> letto = t.leggi();
            ++esito.stati;
            const bool buono = letto
                && (*letto == visti[fatti] || (fatti < confermati.size() && *letto == visti[fatti + 1]));
            if (!buono) {
                ++esito.persi;
                if (esito.primo.isEmpty())
                    esito.primo = u"dopo %1 passi di %2, %3 salvataggi confermati"_s.arg(k).arg(n).arg(fatti);
            }
        }
    }
    Cartelle::ImpostaPerProve(origine);
    return esito;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int varianti = 20;
    unsigned seme = 1;
    QString solo;
    const QStringList argomenti = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < argomenti.size(); i += 2) {
        if (argomenti[i] == u"--varianti"_s)
            varianti = argomenti[i + 1].toInt();
        else if (argomenti[i] == u"--seme"_s)
            seme = argomenti[i + 1].toUInt();
        else if (argomenti[i] == u"--tipo"_s)
            solo = argomenti[i + 1];
    }
    qint64 persiTotali = 0;
    std::printf("%-24s %10s %8s\n", "salvataggio", "stati", "persi");
    for (const Tipologia &t : Tipologie()) {
        if (!solo.isEmpty() && solo != QString::fromUtf8(t.nome))
            continue;
        const Esito e = Prova(t, varianti, seme);
        std::printf("%-24s %10lld %8lld%s%s\n", t.nome, static_cast<long long>(e.stati),
            static_cast<long long>(e.persi), e.primo.isEmpty() ? "" : "  primo: ", qPrintable(e.primo));
        persiTotali += e.persi;
    }
    return persiTotali == 0 ? 0 : 1;
}
