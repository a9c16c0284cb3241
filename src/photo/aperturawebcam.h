#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QImage;
class QWidget;

// The way from the card to the webcam screen. The webcam screen is the program's only user of
// Qt Multimedia, a large set of libraries that would otherwise be loaded and relocated at every
// start; it lives in a module of its own (orvalda_webcam) that is loaded the first time the
// screen is opened. Linked into a program directly (as the tests do), the screen registers itself
// at start and no module is loaded.
namespace AperturaWebcam {

// Shows the webcam screen modally over the card, with the card's marker; a picture the user
// imports is handed to `importa` before the screen closes.
using Apritore = void (*)(QWidget *scheda, const std::function<void(const QImage &)> &importa);

// Called by the webcam screen's own code when it is loaded.
void Registra(Apritore apritore);

// Opens the webcam screen over `scheda`, loading its module first when needed. When the module
// cannot be loaded the user is told so with an error box, and nothing else happens.
void Apri(QWidget *scheda, const std::function<void(const QImage &)> &importa);

// The module's name without the platform's suffix (QLibrary adds it), and the folders it is looked for in:
// beside the executable (the build folder, a portable copy), then in the installed program's library folder.
QString NomeModulo();
QStringList CartelleModulo();

} // namespace AperturaWebcam
