#pragma once

#include <QString>

// The help topics of the program: what the help viewer shows and what the PDF manual is made of.
// A text is made of paragraphs joined by an empty line ("\r\n\r\n").
struct ArgomentoGuida
{
    QString titolo;
    QString testo;
};

namespace TestiGuida {

// The launcher's overview of the whole program, with the first-access password of this build.
ArgomentoGuida Avvio();
// The employee card's topic.
ArgomentoGuida Dipendenti();
// The hours summary's topic.
ArgomentoGuida Riepilogo();

} // namespace TestiGuida
