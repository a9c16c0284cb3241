/*
 * Builds the preview window of a prepared Report: a QPrintPreviewWidget over a high-resolution
 * QPrinter set to the report's page layout, under a toolbar that prints, zooms, fits the page,
 * toggles full screen and closes. The preview asks for its pages through paintRequested, and
 * Disegna() answers by painting every prepared page under a progress dialog. Stopping that
 * progress closes the window. Printing from the toolbar goes through StampaReport::Print, where an
 * ErroreReport is shown to the user; one raised while the preview paints is only logged.
 */
#include "print/anteprimareport.h"

#include "print/report.h"
#include "print/stampareport.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"

#include <QAction>
#include <QIcon>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AnteprimaReport::AnteprimaReport(const Report &report, QWidget *parent)
    : QDialog(
        parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_report(report), m_stampante(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(u"AnteprimaReport"_s);
    setWindowTitle(u" Anteprima di stampa - "_s + report.NomeReport());
    setModal(true);
    m_stampante->setPageLayout(report.Impaginazione());
    m_stampante->setDocName(report.NomeReport());

    m_vista = new QPrintPreviewWidget(m_stampante.get(), this);
    m_vista->setObjectName(u"vistaAnteprima"_s);
    m_vista->setViewMode(QPrintPreviewWidget::SinglePageView);
    // The widget emits paintRequested each time it rebuilds its pages, so Disegna() can run more
    // than once.
    connect(m_vista, &QPrintPreviewWidget::paintRequested, this, &AnteprimaReport::Disegna);

    auto *barra = new QToolBar(this);
    barra->setObjectName(u"barraAnteprima"_s);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setMovable(false);
    // Each action takes the desktop theme's icon when there is one and the given icon otherwise;
    // an empty key sequence leaves the action without a shortcut.
    const auto azione = [barra](const QString &nome, const QString &testo, const QString &tema,
                            const QIcon &figura, const QKeySequence &tasto) {
        QAction *a = barra->addAction(QIcon::fromTheme(tema, figura), testo);
        a->setObjectName(nome);
        a->setShortcut(tasto);
        return a;
    };
    QAction *stampa = azione(u"actStampa"_s, u"Stampa"_s, u"document-print"_s,
        QIcon(u":/print/stampante.svg"_s), QKeySequence::Print);
    barra->addSeparator();
    QAction *ingrandisci = azione(u"actIngrandisci"_s, u"Ingrandisci"_s, u"zoom-in"_s,
        style()->standardIcon(QStyle::SP_ArrowUp), QKeySequence::ZoomIn);
    QAction *riduci = azione(u"actRiduci"_s, u"Riduci"_s, u"zoom-out"_s,
        style()->standardIcon(QStyle::SP_ArrowDown), QKeySequence::ZoomOut);
    QAction *pagina = azione(u"actPaginaIntera"_s, u"Pagina intera"_s, u"zoom-fit-best"_s,
        style()->standardIcon(QStyle::SP_FileDialogContentsView), QKeySequence(Qt::CTRL | Qt::Key_0));
    barra->addSeparator();
    m_schermoIntero = azione(u"actSchermoIntero"_s, u"Schermo intero"_s, u"view-fullscreen"_s,
        style()->standardIcon(QStyle::SP_TitleBarMaxButton), QKeySequence(Qt::Key_F11));
    m_schermoIntero->setCheckable(true);
    QAction *chiudi = azione(u"actChiudi"_s, u"Chiudi"_s, u"window-close"_s,
        style()->standardIcon(QStyle::SP_DialogCloseButton), QKeySequence());
    connect(stampa, &QAction::triggered, this, &AnteprimaReport::Stampa);
    // The lambdas keep triggered's bool argument from being passed to zoomIn() and zoomOut() as a
    // zoom factor.
    connect(ingrandisci, &QAction::triggered, m_vista, [this] { m_vista->zoomIn(); });
    connect(riduci, &QAction::triggered, m_vista, [this] { m_vista->zoomOut(); });
    connect(pagina, &QAction::triggered, m_vista, &QPrintPreviewWidget::fitInView);
    connect(m_schermoIntero, &QAction::triggered, this, &AnteprimaReport::SchermoIntero);
    connect(chiudi, &QAction::triggered, this, &QDialog::accept);

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(barra);
    colonna->addWidget(m_vista, 1);
    // 900×760 is the starting size; the check below only decides whether to maximise.
    resize(900, 760);
    // On a small screen (1366 × 768 is common) the window with its title bar would not fit, and
    // the title bar would stand above the screen: there it opens maximised.
    if (const QScreen *schermo = parent ? parent->screen() : screen()) {
        constexpr int kCornice = 48; // title bar and borders drawn by the window manager
        const QSize spazio = schermo->availableGeometry().size();
        // Example: with an available height of 728, 760 + 48 = 808 exceeds it, so the window opens
        // maximised even though 900 + 16 fits the width.
        if (width() + kCornice / 3 > spazio.width() || height() + kCornice > spazio.height())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
}

AnteprimaReport::~AnteprimaReport() = default;

void AnteprimaReport::Disegna(QPrinter *stampante)
{
    // Called from inside the preview's own painting: a failure cannot travel further up.
    try {
        DialogoAvanzamento avanzamento(this, StampaReport::TestoPreparazione());
        // One copy and an order with no range cover every prepared page, in order, painted on the
        // preview's own printer.
        const bool finito = m_report.Stampa(
            *stampante, 1, Report::OrdinePagine(m_report.PaginePreparate(), 0, 0, false), &avanzamento);
        avanzamento.Chiudi();
        // Stopped: a preview of some of the pages would pass for the whole document.
        if (!finito)
            QTimer::singleShot(0, this, &QDialog::reject);
    } catch (const ErroreReport &e) {
        qWarning("%s", qUtf8Printable(e.Testo()));
    }
}

void AnteprimaReport::Stampa()
{
    try {
        // The same report is printed with this window as parent. A failure is shown in a message
        // box and the preview stays open.
        StampaReport::Print(this, m_report);
    } catch (const ErroreReport &e) {
        Messaggi::Semplice(this, e.Testo());
    }
}

void AnteprimaReport::SchermoIntero()
{
    // The action is checkable and Qt toggles it before triggered fires, so its checked state tells
    // which way to switch.
    if (m_schermoIntero->isChecked())
        showFullScreen();
    else
        showNormal();
}
