#include "export/menuesportazione.h"

#include "export/scrittorecsv.h"
#include "export/scrittorexlsx.h"
#include "services/dialoghifile.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Paragrafo = u"\n\r\n\r"_s;

// The folder of the last export of this run, where the next dialog opens.
QString &UltimaCartella()
{
    static QString cartella;
    return cartella;
}

QString CartellaIniziale()
{
    if (!UltimaCartella().isEmpty() && QFileInfo(UltimaCartella()).isDir())
        return UltimaCartella();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Asks where to save; asks again when the user does not want to replace an existing file. Empty
// when the user gives up.
QString ChiediPercorso(QWidget *parent, MenuEsportazione::Formato formato, const QString &nome)
{
    const bool excel = formato == MenuEsportazione::Formato::Excel;
    const QString suffisso = excel ? u"xlsx"_s : u"csv"_s;
    DialoghiFile::Richiesta richiesta;
    richiesta.tipo = DialoghiFile::Tipo::Salva;
    richiesta.titolo = excel ? u"Esporta in Excel"_s : u"Esporta in CSV"_s;
    richiesta.tipiFile = {excel
            ? DialoghiFile::TipoFile {u"Cartella di lavoro di Excel (*.xlsx)"_s, {u"*.xlsx"_s}}
            : DialoghiFile::TipoFile {u"File CSV con separatore punto e virgola (*.csv)"_s, {u"*.csv"_s}}};
    richiesta.suffissoPredefinito = suffisso;
    // The question comes from here, in the program's own words, whatever the dialog.
    richiesta.chiediSovrascrittura = false;
    richiesta.nomeProposto = nome + u'.' + suffisso;
    richiesta.cartella = CartellaIniziale();

    for (;;) {
        QString percorso = DialoghiFile::Mostra(parent, richiesta);
        if (percorso.isEmpty())
            return QString();
        if (QFileInfo(percorso).suffix().isEmpty())
            percorso += u'.' + suffisso;
        const QFileInfo info(percorso);
        if (!info.exists())
            return percorso;
        if (!info.isDir()
            && Messaggi::Conferma(parent,
                u"Attenzione: il file "_s + info.fileName() + u" esiste già nella cartella scelta."_s
                    + Paragrafo + u"Sostituirlo con il file esportato?"_s))
            return percorso;
        richiesta.cartella = info.absolutePath();
        richiesta.nomeProposto = info.fileName();
    }
}

} // namespace

QString MenuEsportazione::TestoEsportazione()
{
    return u"Esportazione: riga %1 di %2"_s;
}

MenuEsportazione *MenuEsportazione::Installa(QAbstractItemView *lista, Fornitore fornitore)
{
    return new MenuEsportazione(lista, std::move(fornitore));
}

MenuEsportazione::MenuEsportazione(QAbstractItemView *lista, Fornitore fornitore)
    : QObject(lista), m_lista(lista), m_fornitore(std::move(fornitore))
{
    setObjectName(u"menuEsportazione"_s);
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lista, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &punto) { MostraMenu(m_lista->viewport()->mapToGlobal(punto)); });
    // Some window systems turn the Menu key into a context menu request and some do not, and
    // Shift+F10 is left to the program on most of them: both keys are handled here.
    lista->installEventFilter(this);
    // The shortcut works anywhere in the window while the list is on screen.
    auto *scorciatoia = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), lista);
    scorciatoia->setContext(Qt::WindowShortcut);
    connect(scorciatoia, &QShortcut::activated, this, [this] { Esporta(Formato::Excel); });
    // A text field of the window would take Ctrl+E for itself where the keyboard scheme makes it
    // "end of line"; the filter below keeps it for the export.
    qApp->installEventFilter(this);
}

bool MenuEsportazione::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const auto *w = qobject_cast<QWidget *>(watched);
        if (k->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E) && w
            && w->window() == m_lista->window() && m_lista->isVisible()) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (watched == m_lista && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modificatori = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Menu && modificatori == Qt::NoModifier)
            || (k->key() == Qt::Key_F10 && modificatori == Qt::ShiftModifier)) {
            // At the current line when it is in view, else in the middle of the list.
            QRect riga = m_lista->visualRect(m_lista->currentIndex());
            riga = riga.intersected(m_lista->viewport()->rect());
            const QPoint punto = riga.isEmpty() ? m_lista->viewport()->rect().center()
                                                : QPoint(riga.left() + 8, riga.bottom());
            MostraMenu(m_lista->viewport()->mapToGlobal(punto));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MenuEsportazione::MostraMenu(const QPoint &globale)
{
    // One key press may come both as a key and as a context menu request: one menu.
    if (m_menu && m_menu->isVisible())
        return;
    m_menu = CreaMenu(m_lista);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->popup(globale);
}

QWidget *MenuEsportazione::Finestra() const
{
    return m_lista->window();
}

QMenu *MenuEsportazione::CreaMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"mnuEsportazione"_s);
    QAction *excel = menu->addAction(u"Esporta in Excel..."_s, this, [this] { Esporta(Formato::Excel); });
    excel->setObjectName(u"actEsportaExcel"_s);
    // Shown beside the entry; the shortcut itself belongs to the list's window.
    excel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    excel->setShortcutContext(Qt::WidgetShortcut);
    QAction *csv = menu->addAction(u"Esporta in CSV..."_s, this, [this] { Esporta(Formato::Csv); });
    csv->setObjectName(u"actEsportaCsv"_s);
    QAction *copia = menu->addAction(u"Copia"_s, this, &MenuEsportazione::Copia);
    copia->setObjectName(u"actCopia"_s);
    return menu;
}

void MenuEsportazione::Esporta(Formato formato)
{
    QWidget *finestra = Finestra();
    const ElencoEsportabile elenco = m_fornitore();
    if (!elenco.tabella) {
        Messaggi::Avviso(
            finestra, elenco.avviso.isEmpty() ? Messaggi::ErroreAccessoArchivio() : elenco.avviso);
        return;
    }
    const QString percorso = ChiediPercorso(finestra, formato, elenco.nomeFile);
    if (percorso.isEmpty())
        return;

    QList<Tabella> fogli = QList<Tabella> {*elenco.tabella} + elenco.altriFogli;
    if (formato == Formato::Excel && elenco.fogliDaCalcolare) {
        const std::optional<QList<Tabella>> altri = elenco.fogliDaCalcolare();
        if (!altri)
            return;
        fogli += *altri;
    }

    QString errore;
    // The busy cursor leaves "Annulla" of the progress dialog clickable.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    DialogoAvanzamento avanzamento(finestra, TestoEsportazione());
    const bool scritto = formato == Formato::Excel
        ? ScriviXlsx(fogli, percorso, &errore, &avanzamento)
        : ScriviCsv(*elenco.tabella, percorso, &errore, &avanzamento);
    avanzamento.Chiudi();
    QApplication::restoreOverrideCursor();
    // Stopped by the user: no file, and nothing more to say.
    if (!scritto && avanzamento.Annullato())
        return;

    const QString nativo = QDir::toNativeSeparators(percorso);
    if (!scritto) {
        qWarning("Export to %s failed: %s", qUtf8Printable(percorso), qUtf8Printable(errore));
        Messaggi::Avviso(finestra,
            u"Attenzione: il file "_s + nativo + u" non è stato salvato."_s + Paragrafo
                + u"Accertarsi di possedere i privilegi di scrittura nella cartella scelta e che il file non "
                  u"sia aperto in un altro programma."_s);
        return;
    }
    UltimaCartella() = QFileInfo(percorso).absolutePath();
    Messaggi::Informazione(finestra, u"L'elenco è stato esportato nel file "_s + nativo + u'.');
}

void MenuEsportazione::Copia()
{
    const ElencoEsportabile elenco = m_fornitore();
    if (!elenco.tabella) {
        Messaggi::Avviso(
            Finestra(), elenco.avviso.isEmpty() ? Messaggi::ErroreAccessoArchivio() : elenco.avviso);
        return;
    }
    QList<int> righe;
    if (const QItemSelectionModel *selezione = m_lista->selectionModel()) {
        for (const QModelIndex &i : selezione->selectedIndexes())
            righe.append(i.row());
    }
    std::sort(righe.begin(), righe.end());
    righe.erase(std::unique(righe.begin(), righe.end()), righe.end());
    QApplication::clipboard()->setText(TestoCopia(*elenco.tabella, righe));
}
