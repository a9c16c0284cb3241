#pragma once

#include <QAbstractItemView>
#include <QApplication>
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

// A list or a table with at least two lines is one Tab stop: from a line the arrows move within
// it, Tab leaves it for the next control and Shift+Tab comes back and leaves it for the one before.
// Its window must be active.
inline void VerificaUnaFermata(QAbstractItemView *elenco)
{
    QVERIFY(elenco->model()->rowCount() >= 2);
    elenco->setFocus();
    elenco->setCurrentIndex(elenco->model()->index(0, 0));
    QTest::keyClick(elenco, Qt::Key_Down);
    QCOMPARE(elenco->currentIndex().row(), 1);
    QTest::keyClick(elenco, Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() != elenco, "Tab stays in the list");
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), elenco);
    QCOMPARE(elenco->currentIndex().row(), 1);
    QTest::keyClick(elenco, Qt::Key_Backtab);
    QVERIFY2(QApplication::focusWidget() != elenco, "Shift+Tab stays in the list");
}
