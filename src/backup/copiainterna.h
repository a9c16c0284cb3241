#pragma once

// What the jobs of the backups share: progress, the reading of record files, counting, paths and
// messages, the copy's list of files and the pass through a copy's entries. Not for use outside
// src/backup.

#include "backup/copiasicurezza.h"
#include "common/avanzamento.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <zip.h>

namespace CopiaSicurezza::Interno {

inline constexpr qint64 kBlocco = 256 * 1024;

// Of the whole work of a copy, the share of writing it; reading it back takes the rest.
inline constexpr double kQuotaScrittura = 0.7;
// Of the whole work of a restore, the share of checking the copy while writing it out beside the
// data folder; putting it in place takes the rest.
inline constexpr double kRipristinoScritto = 0.95;

// Reports the share `frazione` (0 to 1) of the whole work; true to go on, false once the work is
// to stop.
bool AvanzaEProsegui(::Avanzamento *avanzamento, double frazione);

// A stretch of the whole work, from the share `da` to `a`: the progress of a step that reports
// as if it were the whole.
class Tratto final : public ::Avanzamento
{
public:
    Tratto(::Avanzamento *dentro, double da, double a) : m_dentro(dentro), m_da(da), m_a(a) { }
    void Avanza(qint64 n, qint64 totale) override;
    bool Annullato() const override { return m_dentro && m_dentro->Annullato(); }

private:
    ::Avanzamento *m_dentro;
    double m_da;
    double m_a;
};

std::filesystem::path Nativo(const QString &percorso);
QString Unisci(const QString &cartella, const QString &nome);
// The system's reason, in Italian.
QString MotivoSistema(int codice);
QString MotivoSistema(const std::error_code &ec);
// True when `percorso` is the folder `dati` or lies inside it, links resolved.
bool DentroODiDati(const QString &percorso, const QString &dati);
QString CartellaMancante(const QString &cartella);
QString Abbrevia(const QString &nome);
QString Esadecimale(const QByteArray &b);
bool Rinomina(const QString &da, const QString &a, QString *errore = nullptr);
void Sincronizza(const QString &percorso);

int DimensioneRecord(Tipo t);
bool DiRecord(Tipo t);

// The codici fiscali written on the cards of an archive's bytes.
QSet<QString> CodiciSchede(QByteArrayView archivio);

// Counts a file of the layout of `dimensione` bytes; a register (of code `codice`) counts only
// when it is a worker's register by LayoutDati::RegistroRiconosciuto.
void Conta(Conteggi &c, Tipo t, const QString &codice, qint64 dimensione, const QSet<QString> &codiciSchede);

// Every byte of a record file, read under its shared lock, an incomplete last record included (a
// copy changes nothing), with the size and the moment it was last changed as seen under it.
struct LetturaRecord
{
    std::optional<QByteArray> dati;
    qint64 modificato = 0;
    qint64 dimensione = 0;
    bool occupato = false;
};
LetturaRecord LeggiRecord(const QString &percorso, Tipo tipo);

// An open copy, discarded when it goes.
struct Zip
{
    zip_t *za = nullptr;
    Zip(const QString &percorso, int modo, int *codice);
    ~Zip();
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;
};
QString MotivoApertura(int codice);

// The copy's list of files ("orvalda-copia.json").
struct VoceElenco
{
    qint64 dimensione = 0;
    QString sha;
    qint64 dimensioneDisco = -1;
    qint64 modificato = 0;
};
struct ElencoCopia
{
    int formato = 0;
    QDateTime data;
    QString versione;
    QHash<QString, VoceElenco> file;
    QStringList ordine;
};
std::optional<ElencoCopia> LeggiElenco(zip_t *za, const Limiti &limiti, QString *motivo);

// How a pass through a copy's entries ended.
struct Percorso
{
    enum class Fine { Completo, Annullato, Rifiutato };
    Fine fine = Fine::Completo;
    QString motivo; // why the copy is refused (Rifiutato)
    Conteggi conteggi;
};

// Receives the bytes of each entry, in blocks; false when they cannot be written.
using Scrivi = std::function<bool(const QString &nome, const char *dati, qint64 n)>;

// Goes through every entry of an open copy, checking it and handing its bytes to `scrivi` (which
// may be empty), reporting progress from the share `da` to `a`. `impronte` false skips the
// SHA-256 (the read-back of a copy just written, whose hashes were taken from the very bytes
// compressed: the CRCs show that they read back).
Percorso Percorri(zip_t *za, const ElencoCopia &m, ::Avanzamento *avanzamento, double da, double a,
    const Scrivi &scrivi, const Limiti &limiti, bool impronte = true);

// The check of Controlla, with or without the SHA-256.
Controllo ControllaCopia(const QString &zip, ::Avanzamento *avanzamento, const Limiti &limiti, bool impronte);

} // namespace CopiaSicurezza::Interno
