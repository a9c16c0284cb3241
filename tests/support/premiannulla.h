#pragma once

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Watches, while the work runs, for the progress dialog of long work and presses its "Annulla"
// as soon as the dialog's text starts with `prefisso` (at once when it is empty). Keeps every
// text the dialog showed up to then, each change once. With `immagine`, the dialog is also saved
// as that picture in ORVALDA_GRAB_DIR just before the press.
class PremiAnnulla
{
public:
    explicit PremiAnnulla(QString prefisso = {}, QString immagine = {})
        : m_prefisso(std::move(prefisso)), m_immagine(std::move(immagine))
    {
        m_guardia.setInterval(0);
        QObject::connect(&m_guardia, &QTimer::timeout, [this] { Guarda(); });
        m_guardia.start();
    }
    ~PremiAnnulla() { m_guardia.stop(); }
    Q_DISABLE_COPY_MOVE(PremiAnnulla)

    QStringList testi;
    bool premuto = false;

private:
    void Guarda()
    {
        auto *dialogo = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialogo || premuto)
            return;
        if (testi.isEmpty() || testi.constLast() != dialogo->labelText())
            testi.append(dialogo->labelText());
        if (!dialogo->labelText().startsWith(m_prefisso))
            return;
        for (QPushButton *b : dialogo->findChildren<QPushButton *>()) {
            if (b->text() != QStringLiteral("Annulla"))
                continue;
            if (const QString dir = qEnvironmentVariable("ORVALDA_GRAB_DIR");
                !m_immagine.isEmpty() && !dir.isEmpty())
                dialogo->grab().save(QDir(dir).filePath(m_immagine));
            premuto = true;
            m_guardia.stop();
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }

    QString m_prefisso;
    QString m_immagine;
    QTimer m_guardia;
};
