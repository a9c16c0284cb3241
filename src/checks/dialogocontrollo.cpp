/*
 * Draws and guards the frame of the check screens. Fissa must run after the form is set up,
 * because it freezes the size the form gave. done and closeEvent share m_chiusuraPropria, so that
 * only a close made through done gets through.
 */
#include "checks/dialogocontrollo.h"

#include "common/testo.h"
#include "services/posizione.h"
#include "services/pulsanti.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

DialogoControllo::DialogoControllo(QWidget *parent) : QDialog(parent)
{
    InvioSoloSulPulsante(this);
}

DialogoControllo::~DialogoControllo() = default;

void DialogoControllo::Fissa(QLabel *img, const QString &risorsa)
{
    // The flags leave a title with no buttons of its own. setFixedSize then freezes the size the
    // form set up, so Fissa must come after setupUi.
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    if (img) {
        const qreal dpr = devicePixelRatioF();
        // The pixmap has the label's size times the device pixel ratio, and it is then marked with
        // that ratio. For example, a 64×64 label on a ratio-2 screen gets 128×128 pixels, so the
        // SVG stays sharp.
        QPixmap pix(img->size() * dpr);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        QSvgRenderer(risorsa).render(&p);
        // The painter is ended before the pixmap is handed to the label.
        p.end();
        pix.setDevicePixelRatio(dpr);
        img->setPixmap(pix);
    }
}

void DialogoControllo::RipulisciDigitando(QLineEdit *campo)
{
    const QString prima = campo->text();
    const QString dopo = MaiuscoleAZ(Trim(prima));
    if (dopo == prima)
        return;
    qsizetype davanti = 0;
    while (davanti < prima.size() && prima.at(davanti).unicode() <= 32)
        ++davanti;
    // The caret moves left by the number of leading characters that were removed. For example, "
    // ab" with the caret at 4 becomes "AB" with the caret at 2. qBound keeps the caret inside the
    // text when trailing characters were cut.
    const qsizetype cursore = campo->cursorPosition() - davanti;
    campo->setText(dopo);
    campo->setCursorPosition(int(qBound(qsizetype(0), cursore, dopo.size())));
}

void DialogoControllo::done(int r)
{
    // The flag is true only while QDialog::done runs, so a close passing through done is let
    // through by closeEvent. Any other close request is ignored.
    m_chiusuraPropria = true;
    QDialog::done(r);
    m_chiusuraPropria = false;
}

void DialogoControllo::showEvent(QShowEvent *e)
{
    // A spontaneous show comes from the window system, for example when the window is restored.
    // Only a show made by the program centres the dialog.
    if (!e->spontaneous())
        CentraSulloSchermo(this);
    QDialog::showEvent(e);
}

void DialogoControllo::keyPressEvent(QKeyEvent *e)
{
    // A fixed dialog closes only through its buttons: Escape must not reject it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogoControllo::closeEvent(QCloseEvent *e)
{
    if (m_chiusuraPropria)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void DialogoControllo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x46, 0x82, 0xB4)); // steel blue
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
}
