#pragma once

// Shared fixture for screen tests: a temporary program folder, message boxes and the desktop
// opener replaced by recorders, and a way to save a screen as a PNG for a look by eye.

#include "services/messaggi.h"
#include "services/tmisc.h"
#include "common/cartelle.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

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
