/*
 * Reads the command line before QApplication exists and decides whether to start, print help or
 * the version, or fail. Esamina walks the arguments after the program's name and returns at the
 * first help, version or error. It steps over --cartella and Qt's options together with their
 * values. When nothing stops it, it returns a default Esito, which means Avvia. The --cartella
 * value is only checked here, not kept.
 */
#include "app/rigacomando.h"

using namespace Qt::StringLiterals;

namespace RigaDiComando {

namespace {

// Used both for the form "--cartella X" and for "--cartella=X".
const QString kCartella = u"--cartella"_s;

// Qt's own options, taken by QApplication; with one dash or two.
const QStringList kQtConValore {u"platform"_s, u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s,
    u"qwindowgeometry"_s, u"qwindowicon"_s, u"qwindowtitle"_s, u"style"_s, u"stylesheet"_s, u"session"_s,
    u"display"_s, u"geometry"_s, u"title"_s, u"name"_s, u"qmljsdebugger"_s};
const QStringList kQtSenzaValore {
    u"reverse"_s, u"widgetcount"_s, u"nograb"_s, u"dograb"_s, u"sync"_s, u"testability"_s};

// Every error gets the program-name prefix and a closing hint to use --help.
Esito Errore(const QString &perche)
{
    return {Azione::Errore,
        u"orvalda: "_s + perche + u"\nUsare \"orvalda --help\" per l'elenco delle opzioni.\n"_s};
}

} // namespace

QString TestoAiuto()
{
    return u"Uso: orvalda [--cartella CARTELLA]\n"
           u"\n"
           u"Orvalda tiene lo schedario dei lavoratori a chiamata e a ore, il registro\n"
           u"delle loro prestazioni lavorative e il riepilogo delle ore lavorate in un\n"
           u"periodo.\n"
           u"\n"
           u"Opzioni:\n"
           u"  --cartella CARTELLA  usa CARTELLA come cartella dei dati in questo avvio,\n"
           u"                       senza salvarla nelle impostazioni\n"
           u"  -h, --help           mostra questo aiuto ed esce\n"
           u"  --version            mostra la versione ed esce\n"
           u"\n"
           u"Ambiente:\n"
           u"  ORVALDA_CARTELLA     come --cartella, quando l'opzione non è data\n"
           u"\n"
           u"La cartella dei dati (archivio, registri, foto, documenti allegati e\n"
           u"password) è, in quest'ordine:\n"
           u"  1. quella data con --cartella o con ORVALDA_CARTELLA;\n"
           u"  2. la cartella del programma, quando contiene già l'archivio o unins000.dll\n"
           u"     (uso portatile, per esempio da una chiavetta USB);\n"
           u"  3. quella salvata nelle impostazioni dell'utente\n"
           u"     (~/.config/Orvalda/Orvalda.ini);\n"
           u"  4. altrimenti, al primo avvio, quella scelta dall'utente (è proposta\n"
           u"     ~/.local/share/Orvalda).\n"_s;
}

QString TestoVersione()
{
    return u"Orvalda "_s + QStringLiteral(ORVALDA_VERSIONE) + u'\n';
}

Esito Esamina(const QStringList &argomenti)
{
    // Starting at 1 skips the program's name.
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString &a = argomenti.at(i);
        // The first deciding argument wins: "--help --bogus" prints the help, while "--bogus
        // --help" is an error.
        if (a == u"--help"_s || a == u"-h"_s)
            return {Azione::Aiuto, TestoAiuto()};
        if (a == u"--version"_s)
            return {Azione::Versione, TestoVersione()};
        if (a == kCartella) {
            // "--cartella" as the last argument, or followed by an empty one, is an error.
            // Otherwise ++i skips the value, even one that starts with a dash.
            if (i + 1 >= argomenti.size() || argomenti.at(i + 1).isEmpty())
                return Errore(u"l'opzione --cartella richiede il nome di una cartella"_s);
            ++i;
            continue;
        }
        if (a.startsWith(kCartella + u'=')) {
            // Only the bare "--cartella=" is rejected.
            if (a.size() == kCartella.size() + 1)
                return Errore(u"l'opzione --cartella richiede il nome di una cartella"_s);
            continue;
        }
        // Any word without a dash, such as a stray file name, is an error.
        if (!a.startsWith(u'-'))
            return Errore(u"argomento non previsto: "_s + a);
        // Qt's own options.
        const QString nome = a.mid(a.startsWith(u"--"_s) ? 2 : 1).section(u'=', 0, 0);
        if (kQtSenzaValore.contains(nome))
            continue;
        if (kQtConValore.contains(nome)) {
            // "-style fusion" uses up the next argument as its value; "-style=fusion" does not.
            if (!a.contains(u'=')) {
                if (i + 1 >= argomenti.size())
                    return Errore(u"l'opzione "_s + a + u" richiede un valore"_s);
                ++i;
            }
            continue;
        }
        return Errore(u"opzione sconosciuta: "_s + a);
    }
    // Default Esito: Avvia with empty text.
    return {};
}

} // namespace RigaDiComando
