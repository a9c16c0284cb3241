#pragma once

class QAbstractItemView;
class QFont;
class QLabel;
class QString;

// What a screen reader is told beyond the accessible names set in the forms. (A drop-down list
// that can be typed in gets its caption on the box inside it as well: see the summary request.)
namespace Accessibilita {

// Shows `testo` in a label that has a name of its own ("Barra di stato", "Posizione in archivio")
// and whose text changes: the text is exposed as the label's description, and the change is
// announced. Qt exposes the text of an unnamed label only.
void MostraTesto(QLabel *etichetta, const QString &testo);

// Shows a total whole in such a label, as MostraTesto does: a right-aligned label would cut its
// leading digits, so a total too long for the label at its designed font `disegnato` is drawn
// smaller instead.
void MostraTotale(QLabel *etichetta, const QString &totale, const QFont &disegnato);

// Makes a list or a table one Tab stop: the arrows move within it, Tab and Shift+Tab leave it. (A
// table's own Tab goes from cell to cell and round again, so a keyboard user could never reach the
// buttons after it.)
void UnaFermata(QAbstractItemView *elenco);

} // namespace Accessibilita
