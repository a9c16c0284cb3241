#pragma once

// Runs a step that opens a modal screen (and blocks in its exec()), hands the screen to `passi`
// once it is up, and closes it afterwards if the steps left it open, so that a failed check
// inside `passi` cannot leave the test waiting forever. True when a modal screen opened.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline bool SuModale(const std::function<void()> &apri, const std::function<void(QWidget *)> &passi)
{
    bool aperta = false;
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, &attesa, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale)
            return;
        attesa.stop();
        aperta = true;
        passi(modale);
        if (auto *dialogo = qobject_cast<QDialog *>(modale); dialogo && dialogo->isVisible())
            dialogo->reject();
    });
    attesa.start();
    apri();
    return aperta;
}
