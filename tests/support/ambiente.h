#pragma once

// Shared fixture for screen tests: a temporary program folder, message boxes and the desktop
// opener replaced by recorders, and a way to save a screen as a PNG for a look by eye.

#include "common/cartelle.h"
#include "services/messaggi.h"
#include "services/tmisc.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWidget>
#include <memory>

class AmbienteProva
{
public:
    AmbienteProva()
    {
        Cartelle::ImpostaPerProve(m_dir.path());
        Messaggi::ImpostaRegistratore([this](Messaggi::Tipo tipo, const QString &testo) {
            messaggi.append({tipo, testo});
            return risposteConferma.isEmpty() ? true : risposteConferma.takeFirst();
        });
        TMisc::ImpostaRegistratore([this](const QString &testo) { aperti.append(testo); });
    }
    ~AmbienteProva()
    {
        Messaggi::ImpostaRegistratore({});
        TMisc::ImpostaRegistratore({});
        Cartelle::ImpostaPerProve(QString());
    }
    AmbienteProva(const AmbienteProva &) = delete;
    AmbienteProva &operator=(const AmbienteProva &) = delete;

    QString cartella() const { return m_dir.path(); }
    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

    // Recorded boxes, oldest first; answers to questions are taken from risposteConferma (Sì
    // when it is empty).
    QList<QPair<Messaggi::Tipo, QString>> messaggi;
    QList<bool> risposteConferma;
    // Texts handed to TMisc::Open.
    QStringList aperti;

    QPair<Messaggi::Tipo, QString> ultimoMessaggio() const
    {
        return messaggi.isEmpty() ? QPair<Messaggi::Tipo, QString> {} : messaggi.constLast();
    }

private:
    QTemporaryDir m_dir;
};

// The names of the controls that Tab visits in `finestra`, in order from the first, as Qt walks
// them: shown, enabled, taking the focus by Tab and not handing it to a proxy.
inline QStringList CatenaTab(QWidget *finestra)
{
    QStringList nomi;
    for (QWidget *w = finestra->nextInFocusChain(); w != finestra; w = w->nextInFocusChain()) {
        if (w->window() == finestra && w->isVisibleTo(finestra) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && !w->objectName().startsWith(QStringLiteral("qt_")))
            nomi.append(w->objectName());
    }
    return nomi;
}

// Under the offscreen platform, a screen of 1366 × 768 (a common laptop) in place of the
// platform's 800 × 800, on which the wider dialogs do not fit. Call in main() before the
// application object is built; keep the returned file until the application is gone.
inline std::unique_ptr<QTemporaryFile> SchermoDaPortatile()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("offscreen"))
        return nullptr;
    auto configurazione = std::make_unique<QTemporaryFile>();
    if (!configurazione->open())
        qFatal("cannot write the offscreen screen's settings");
    configurazione->write(R"({"screens": [{"name": "Portatile", "x": 0, "y": 0, "width": 1366,
        "height": 768, "logicalDpi": 96, "dpr": 1}]})");
    configurazione->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configurazione->fileName()));
    return configurazione;
}

// Saves a picture of the widget to $ORVALDA_GRAB_DIR/<nome>.png when that variable is set, so a
// test run can show how a screen looks: ORVALDA_GRAB_DIR=/tmp/shots ctest.
inline void SalvaSchermata(QWidget *w, const QString &nome)
{
    const QString dir = qEnvironmentVariable("ORVALDA_GRAB_DIR");
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(nome + QStringLiteral(".png")));
}
