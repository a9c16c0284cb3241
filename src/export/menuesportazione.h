#pragma once

#include "export/elencoesportabile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractItemView;
class QMenu;

// The export of a list: a context menu on the list (right click, the Menu key, Shift+F10) with
// "Esporta in Excel...", "Esporta in CSV..." and "Copia", and Ctrl+E for the Excel export while
// the list is on screen in the active window. The screen hands over a function that gives the
// rows from the stored records when they are asked for; the list's own lines are not read.
//
// An export asks for a file with the save dialog (a name proposed from the content, the question
// before replacing a file), writes it whole or not at all and says how it went (a long export
// shows its rows in a progress dialog with "Annulla"; a stopped one leaves no file and says
// nothing). Copia puts the
// selected lines, or all of them when none is selected, on the clipboard as tab-separated text.
class MenuEsportazione final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuEsportazione)

public:
    using Fornitore = std::function<ElencoEsportabile()>;

    // Installs the menu and the shortcut on `lista`; the object lives as long as the list.
    static MenuEsportazione *Installa(QAbstractItemView *lista, Fornitore fornitore);

    enum class Formato { Excel, Csv };

    // What the menu's entries do, callable directly.
    void Esporta(Formato formato);
    void Copia();

    // The menu as it is shown; the caller owns it.
    QMenu *CreaMenu(QWidget *parent);

    // The text of the export's progress dialog, "%1" the row and "%2" the rows.
    static QString TestoEsportazione();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuEsportazione(QAbstractItemView *lista, Fornitore fornitore);
    QWidget *Finestra() const;
    void MostraMenu(const QPoint &globale);

    QAbstractItemView *m_lista;
    Fornitore m_fornitore;
    QPointer<QMenu> m_menu; // the menu on screen, if any
};
