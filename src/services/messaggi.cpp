/*
 * Shows the program's message boxes and builds its shared warning texts. Each public call goes
 * through Mostra, which hands the kind and text to the test recorder when one is set and otherwise
 * runs a modal QMessageBox. Only the Conferma box has a Yes button, so only it can return true.
 * The stray-journal warnings are queued to the application object, so they appear once the event
 * loop runs again.
 */
#include "services/messaggi.h"

#include "common/filerecord.h"
#include "services/privilegiscrittura.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace Messaggi {

namespace {

// One recorder for the whole process, empty until ImpostaRegistratore sets it; while it is empty
// the real boxes are shown.
Registratore &Corrente()
{
    static Registratore r;
    return r;
}

bool Mostra(QWidget *parent, Tipo tipo, const QString &testo)
{
    // A set recorder replaces the box entirely: nothing is shown and its result becomes the
    // answer.
    if (Corrente())
        return Corrente()(tipo, testo);

    QMessageBox box(parent);
    box.setText(testo);
    // Plain text, so markup-like characters in paths or messages are shown literally.
    box.setTextFormat(Qt::PlainText);
    switch (tipo) {
    case Tipo::Avviso:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(u"Avviso"_s);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Tipo::Errore:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(u"Errore"_s);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Tipo::Informazione:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(u"Informazione"_s);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Tipo::Conferma:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(u"Conferma"_s);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Tipo::Semplice:
        box.setIcon(QMessageBox::NoIcon);
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Only Conferma offers Yes; OK, Cancel and No all give false, and the callers of the other
    // kinds discard the result.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void Avviso(QWidget *parent, const QString &testo)
{
    Mostra(parent, Tipo::Avviso, testo);
}
void Errore(QWidget *parent, const QString &testo)
{
    Mostra(parent, Tipo::Errore, testo);
}
void Informazione(QWidget *parent, const QString &testo)
{
    Mostra(parent, Tipo::Informazione, testo);
}
bool Conferma(QWidget *parent, const QString &testo)
{
    return Mostra(parent, Tipo::Conferma, testo);
}
void Semplice(QWidget *parent, const QString &testo)
{
    Mostra(parent, Tipo::Semplice, testo);
}

QString ErroreAccessoArchivio()
{
    // The write-privilege sentence is always present. The busy line and the folder line are added
    // only when FileRecord reports that cause for the last failure, and each piece is set apart by
    // a blank line.
    QString testo
        = u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s + PrivilegiScrittura();
    // Another copy of the program, on this or another computer, held the file for too long.
    if (FileRecord::UltimoErroreOccupato())
        testo
            += u"\n\r\n\rL'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;
    // The save needs a small file of its own beside the archive before it touches it.
    if (FileRecord::UltimoErroreCartella())
        testo += u"\n\r\n\rPer salvare, il programma crea un file di ripristino accanto all'archivio: "
                 u"la cartella dell'archivio deve essere scrivibile."_s;
    return testo;
}

QString TestoGiornaleEstraneo(const QString &percorso, const QString &messoDaParte)
{
    QString testo
        = u"Attenzione: accanto al file\n\r%1\n\rc'era un file di ripristino che non gli appartiene "
          u"(copiato da un'altra cartella o da una copia di sicurezza).\n\r\n\r"
          u"Il file di ripristino non è stato applicato e il file è rimasto com'era."_s.arg(
              QDir::toNativeSeparators(percorso));
    // The kept-aside line appears only when the journal was saved under another name.
    if (!messoDaParte.isEmpty())
        testo += u"\n\rIl file di ripristino è stato conservato come\n\r%1"_s.arg(
            QDir::toNativeSeparators(messoDaParte));
    return testo;
}

void AvvisaGiornaliEstranei()
{
    // Installed once. Each report builds its text immediately from the arguments, in the reporting
    // thread, and only the box is deferred.
    FileRecord::ImpostaAvvisoGiornale([](const QString &percorso, const QString &messoDaParte) {
        // Found under the file's lock, perhaps on another thread: the box waits for the event loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [testo = TestoGiornaleEstraneo(percorso, messoDaParte)] { Avviso(nullptr, testo); },
            Qt::QueuedConnection);
    });
}

void ImpostaRegistratore(Registratore r)
{
    Corrente() = std::move(r);
}

} // namespace Messaggi
