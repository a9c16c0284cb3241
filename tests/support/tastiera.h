#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types any text key by key, accented letters included (QTest::keyClicks takes ASCII only).
inline void Digita(QWidget *w, const QString &testo)
{
    for (const QChar c : testo) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
