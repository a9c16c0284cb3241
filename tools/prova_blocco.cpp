// The platform file layer alone, without Qt: locks between two opens of one file, positioned
// reads and writes, cutting, and a write stopped part-way. Run on Linux by ctest; cross-compiled
// for Windows by scripts/run-tests so that the Windows branch is built and linked too.

#include "common/filenativo.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

using namespace std::chrono_literals;
using FileNativo::EsitoBlocco;

namespace {

// Number of failed checks; nonzero makes the exit status 1.
int g_errori = 0;

// A failure is printed and counted, but the run goes on, so one run lists every failed check.
void Verifica(bool condizione, const char *cosa)
{
    if (!condizione) {
        std::printf("NO: %s\n", cosa);
        ++g_errori;
    }
}

} // namespace

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    // The folder comes from the first argument, or a fixed name under the system temporary folder.
    const fs::path cartella
        = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orvalda_prova_blocco";
    fs::create_directories(cartella);
    const fs::path percorso = cartella / "blocco.pro";
    // A leftover file would make the first check, which expects a missing file, fail.
    fs::remove(percorso);

    FileNativo::File a;
    FileNativo::File b;
    // Both handles belong to this one process, so the lock checks below require locks that
    // conflict between two opens of one file, not just between processes.
    Verifica(!b.Apri(percorso, false, false) && b.NonTrovato(), "a missing file is reported missing");
    Verifica(a.Apri(percorso, true, true), "create and open for writing");
    Verifica(a.Blocca(true, 0ms) == EsitoBlocco::Ottenuto, "exclusive lock");
    Verifica(b.Apri(percorso, false, false), "second open, read-only");
    Verifica(b.Blocca(false, 50ms) == EsitoBlocco::Occupato, "shared lock refused while exclusive is held");
    // Closing a must release its exclusive lock, or b's shared lock next would be refused.
    a.Chiudi();
    Verifica(b.Blocca(false, 0ms) == EsitoBlocco::Ottenuto, "shared lock once the writer has closed");
    Verifica(a.Apri(percorso, true, false), "reopen for writing");
    Verifica(a.Blocca(true, 50ms) == EsitoBlocco::Occupato, "exclusive lock refused while a reader holds it");
    Verifica(a.Blocca(false, 0ms) == EsitoBlocco::Ottenuto, "two readers at once");
    b.Chiudi();
    a.Chiudi();

    Verifica(a.Apri(percorso, true, false) && a.Blocca(true, 0ms) == EsitoBlocco::Ottenuto, "writer again");
    const char testo[] = "0123456789";
    // The file is empty, so writing 10 bytes at offset 5 leaves it 15 long.
    Verifica(a.Scrivi(5, testo, 10) && a.Dimensione() == 15, "write past the end extends the file");
    char letto[10] = {};
    Verifica(a.Leggi(5, letto, 10) && std::memcmp(letto, testo, 10) == 0, "read back");
    // Only 5 bytes lie past offset 10, so a 10-byte read must fail rather than return short.
    Verifica(!a.Leggi(10, letto, 10), "a read past the end fails");
    Verifica(a.Tronca(7) && a.Dimensione() == 7, "cut");
    FileNativo::ImpostaGuasto(FileNativo::Guasto::Errore, 4);
    // The fault keeps 4 of the 10 bytes: size 7 + 4 = 11, and the write reports failure.
    Verifica(!a.Scrivi(7, testo, 10) && a.Dimensione() == 11, "a write stopped after 4 bytes fails");
    // Writes 2 bytes at 11 to show the next write runs normally.
    Verifica(a.Scrivi(11, testo, 2), "the fault is spent after one write");
    Verifica(a.Sincronizza(), "sync");
    a.Chiudi();
    Verifica(FileNativo::SincronizzaCartella(cartella), "sync the folder");

    // A file moved aside and another put in its place, as a restore does.
    const fs::path nuovo = cartella / "nuovo.pro";
    const fs::path aParte = cartella / "a_parte.pro";
    fs::remove(nuovo);
    fs::remove(aParte);
    Verifica(a.Apri(percorso, true, false), "open before the swap");
    Verifica(a.Confronta(percorso) == FileNativo::Identita::Stesso, "the name is the file's own");
    Verifica(b.Apri(nuovo, true, true) && b.Scrivi(0, "nuovo", 5), "the file to swap in");
    b.Chiudi();
    // The file at percorso moves to aParte and nuovo takes percorso, while a stays open on the old
    // file.
    Verifica(FileNativo::Sostituisci(nuovo, percorso, aParte), "swap");
    Verifica(a.Confronta(percorso) == FileNativo::Identita::Altro, "the name is another file's now");
    Verifica(a.Confronta(aParte) == FileNativo::Identita::Stesso, "the file opened is the one put aside");
    // Size 5 is the "nuovo" text written above.
    Verifica(b.Apri(percorso, false, false) && b.Dimensione() == 5, "the name opens the new file");
    b.Chiudi();
    Verifica(!FileNativo::Esiste(nuovo), "the new file's own name is gone");
    // The aside name given is percorso itself, which already exists.
    Verifica(!FileNativo::Sostituisci(aParte, percorso, percorso), "a name aside that is taken is refused");
    Verifica(FileNativo::Esiste(aParte) && FileNativo::Esiste(percorso), "nothing moved on a refusal");
    Verifica(FileNativo::Rimuovi(aParte) && a.Confronta(aParte) == FileNativo::Identita::Altro,
        "a removed name names nothing");
    // nuovo no longer exists here, so nothing is set aside and aParte must not appear.
    Verifica(FileNativo::Sostituisci(percorso, nuovo, aParte) && !FileNativo::Esiste(aParte),
        "swap onto a free name");
    Verifica(FileNativo::Rinomina(nuovo, percorso, false), "back to the first name");
    a.Chiudi();

    // Opening a directory must fail even for reading.
    Verifica(!a.Apri(cartella, false, false), "a folder is not a record file");
    Verifica(FileNativo::Rimuovi(percorso) && !FileNativo::Esiste(percorso), "remove");
    fs::remove(cartella);
    std::printf("%s\n", g_errori ? "FALLITO" : "ok");
    return g_errori ? 1 : 0;
}
